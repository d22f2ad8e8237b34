// Every picture marrowby-art writes, as OUTDIR/NAME.png (8-bit RGBA, straight alpha).
// The build runs it into ${CMAKE_BINARY_DIR}/assets/. Sizes are in pixels and are drawn for the
// 640 x 960 reference screen at 2x density: show a picture at half its pixel size in reference
// units (a card is 90 x 126 units on the 640-wide reference). A picture's pivot is its centre;
// shadows are larger than their object and are meant to sit centred under it.
//
// CARDS (180 x 252, rounded corners transparent)
//   2c 2h 2d 2s ... Tc ... Ac Ah Ad As   the 52 faces, named as Deck::fullCardName names them
//                                        (rank 2-9 T J Q K A, suit c h d s)
//   back            180 x 252   card back (blue with a gold lattice)
//   back_small       90 x 126   the same back for the small opponent cards
//   card_shadow     204 x 276   soft black shadow of a card (12 px margin, 3 px drop);
//                               the table draws it at alpha 0.4-0.5
//   card_shadow_small 102 x 138 the same for back_small
//
// CHIPS
//   chip1b chip5b chip10b chip25b chip50b chip100b chip500b chip1000b chip5000b
//                   128 x 128   one face per denomination of the five tables ("chip" + value +
//                               "b"): 1 white, 5 red, 10 blue, 25 green, 50 orange, 100 black,
//                               500 purple, 1000 yellow ("1K"), 5000 pink ("5K")
//   chip_shadow     140 x 140   soft shadow under a chip (the chip carrier's picture)
//   dealer_button   112 x 112   the dealer button
//
// TABLE
//   felt            256 x 256   tileable baize texture
//   table          1280 x 1920  the whole portrait table: room, leather rail, cloth, betting line
//
// CONTROLS (buttons with a text label element in the scene are drawn without text)
//   button_fold 300 x 110 (red)   button_action 300 x 110 (green, check/call)
//   button_raise 300 x 110 (blue, "SET RAISE")
//   button_new_hand     360 x 116  with its own "NEW HAND" text and two cards
//   button_fast_forward 120 x 120  button_leave_table 120 x 120 (round, icon only)
//   check               120 x 120  the check indicator (a tick)
//   raise_help          220 x 330  drag hint: a pointing hand under an up/down arrow
//   close_box 80 x 80 (the dialog's)   red_close_box 96 x 96 (full-screen pages)
//   dialog_panel 600 x 420   dialog_button 280 x 96   status_banner 600 x 100
//   text_field 520 x 84
//   key_background 84 x 104 (text keys)   key_special_background 84 x 104 (icon keys, space)
//   key_highlight 120 x 156 (press pop-up)   accents_background 100 x 520
//   accents_selection 84 x 100
//   button_delete_word 200 x 80   button_undo 200 x 80   caret 8 x 64 (white bar, tint it)
//   caret_droplet 48 x 64 (caret handle)
//   button_quick_bet 140 x 68 (a quick bet size; its words are a label)
//   button_keys_help 96 x 96 (the round "?" of the keyboard shortcuts' help)
//
// TURN CUES
//   turn_ring       200 x 200   gold ring round the acting opponent's face (drawn 100 across)
//   turn_glow       544 x 464   gold frame round the hero's two cards on the hero's turn
//   badge_all_in    220 x 64    red plate with a gold edge under the "ALL-IN" label
//
// KEYBOARD AND EMOJI PANEL
//   key_shift_off key_shift_on key_delete key_numbers key_letters key_symbols key_emoji2
//   key_return                          96 x 96, white icons for the dark keyboard
//                               (key_shift_on filled and underlined, key_shift_off outlined)
//   emoji_cat_0 ... emoji_cat_9  80 x 80   white category buttons: 0 recently used, then the emoji
//                               groups in Unicode order without "Component": smileys, people,
//                               animals, food, travel, activities, objects, symbols, flags
//   skin_tone_0 ... skin_tone_5  72 x 72   0 the default yellow (an entry's first key), 1-5 the
//                               five skin tones light to dark (its keys 1-5)
//   skin_tone_selection 88 x 88   tone_menu_backdrop 96 x 540
//
// ICONS
//   spinner 128 x 128 (white dots; turn it to animate)   status_circle 64 x 64 (white, tint it)
//   icon_menu icon_options icon_cashier icon_rankings icon_profile icon_back icon_bankroll
//   icon_video (watch an ad) icon_survey icon_rate icon_history (the hands played)  96 x 96
//   league_1 ... league_12      128 x 128   one badge per league, lowest first: bronze,
//                               silver, gold and ice shields for Amateur, Intermediate, Expert
//                               and Pro, with one to three stars for Low, Mid, High
//
// OPTIONS (MultiButton pictures, one per stored value, 320 x 120)
//   option_sound_0 (sound on) option_sound_1 (off)
//   option_animation_0 (quick) _1 (slow) _2 (no animation)
//   option_blinds_0 (fixed) _1 ... _4 (up every 5, 10, 15, 20 minutes)
//   option_opponents_0 (five opponents) _1 (heads up)
//   option_turn_ring_0 (on) _1 (off)   option_quick_bets_0 (on) _1 (off)
//
// LOBBY
//   table_0 ... table_4  560 x 160   the table buttons, with stakes and buy-in
//   banner_tournament banner_cross_promo   600 x 150
//
// FACES (256 x 256, round, transparent outside the circle)
//   face_<group>_<n> for the groups below in this order, n = 0 .. FACES_PER_GROUP - 1:
//   face_women_0 ... face_women_24, face_cats_0 ..., face_dogs_0 ..., face_men_0 ...,
//   face_presidents_0 ... (invented statesmen; none depicts a real person).
//
// PROFILE PICTURES (256 x 256, round, transparent outside the circle)
//   avatar_0 ... avatar_11   the profile page's choices: a coloured disc in a gold rim with the
//                            four suits (0-3), the suits on a chip's face (4-7), a crown, a
//                            star, an ace and a pair of dice (8-11)
#pragma once

namespace marrowby::art {

// The opponent groups in catalogue order, and how many faces each has.
inline constexpr const char* FACE_GROUPS[] = {"women", "cats", "dogs", "men", "presidents"};
inline constexpr int FACES_PER_GROUP = 25;
// The profile pictures avatar_0 ... avatar_(AVATARS - 1).
inline constexpr int AVATARS = 12;

} // namespace marrowby::art
