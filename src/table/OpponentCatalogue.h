// The catalogue of opponent identities: a face and a name for every identity, in five groups.
// An identity is numbered through the groups in the order women, cats, dogs, men, presidents
// (index 0 is the first woman, index women.size() the first cat, ...). The board seats five
// different identities from it at every table opening; an identity's index also fixes its
// playing style (Opponents::skewNumberOf), so the count it publishes in Opponents::numOpponents
// must stay between MIN_IDENTITIES and Opponents::SKEW_LIMIT.
//
// One component in the table scene (SeatBuilder adds it, filled by FillDefault); the static
// look-ups read the started instance and give none when there is no catalogue.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sprite.h"

#include <array>
#include <string>
#include <vector>

namespace marrowby {

class OpponentCatalogue : public Component {
public:
    // The board's seating draws until it has five different identities.
    static constexpr int MIN_IDENTITIES = 5;

    // ---- set in the scene: pictures and names, each name list as long as its pictures ----

    std::vector<SpritePtr> cats, dogs, men, women, presidents;
    std::vector<std::string> catNames, dogNames, menNames, womenNames, presidentNames;

    // The started catalogue, or none.
    static Ref<OpponentCatalogue> singleton;

    // Fills the five groups with the generated faces (face_<group>_<n>) and the built-in names.
    void FillDefault();

    // The built-in names of a group ("women", "cats", "dogs", "men", "presidents"), one per
    // generated face; empty for any other group.
    static const std::vector<std::string>& DefaultNames(const std::string& group);

    // A random identity index from the table's generator, weighted towards women: a draw that
    // misses the women is drawn once more, wherever the second draw falls. -1 without a
    // catalogue.
    static int RandomOpponentIndex();
    // The picture and the name of an identity; none and "" for an index outside the catalogue.
    static SpritePtr ReturnSprite(int index);
    static std::string ReturnName(int index);

protected:
    void start() override;

private:
    // The groups in identity order, as (pictures, names).
    std::array<std::pair<std::vector<SpritePtr>*, std::vector<std::string>*>, 5> groups();
    // Evens out the groups and the total so every index names both a picture and a name.
    void makeConsistent();
};

} // namespace marrowby
