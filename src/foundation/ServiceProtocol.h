// The wire protocol of the game and survey services, shared by the client transport and the
// server: the ports, the opcodes of both services, the service statuses, the transport status
// byte and the sizes both sides hold to. One request per TCP connection:
//   request:  4-byte big-endian length L, then L bytes of a Message (2-byte opcode first);
//   response: status byte TRANSPORT_OK, 4-byte big-endian signed length M, then M bytes of a
//             Message whose first byte is one of the service statuses.
#pragma once

#include <cstdint>

namespace marrowby::protocol {

// ---- ports -------------------------------------------------------------------------------
inline constexpr int GAME_PORT = 20005;
inline constexpr int SURVEY_PORT = 20004;

// ---- the envelope ------------------------------------------------------------------------
// The first byte of every response frame; anything else is a failed attempt.
inline constexpr uint8_t TRANSPORT_OK = 0x63;
// Bytes of a response frame before the body: the status byte and the 4-byte length.
inline constexpr int RESPONSE_HEADER_BYTES = 5;
// The longest request the server reads; a longer announced length closes the connection
// without reading the body.
inline constexpr uint32_t MAX_REQUEST_BYTES = 64 * 1024;

// ---- service statuses (the first byte of a response body) --------------------------------
inline constexpr int STATUS_ERROR = 0;
inline constexpr int STATUS_SPECIAL_ERROR = 1; // a request-specific refusal: the name is taken
inline constexpr int STATUS_SUCCESS = 99;

// ---- opcodes of the game service (GAME_PORT) ---------------------------------------------
inline constexpr int GENERATE_NAMES = 0;
inline constexpr int DEVICE_SEEN = 1;
inline constexpr int CREATE_USER = 2;
inline constexpr int UPDATE_USER_POINTS = 3;
inline constexpr int LEAGUE_STATS = 4;
inline constexpr int CREATE_NEW_LEAGUE = 5;
inline constexpr int SUBMIT_ANSWER = 6;

// ---- opcodes of the survey service (SURVEY_PORT); 5 and 6 mean other things there --------
inline constexpr int REQUEST_SURVEY_URL = 5;
inline constexpr int CHECK_FOR_OWED_CHIPS = 6;

// ---- the points report's seal ------------------------------------------------------------
// The key the points report is sealed with when the deployment's settings name none. Client
// and server must agree on it; a deployment sets its own on both sides.
inline constexpr int64_t DEFAULT_DAEDALUS_KEY = 5575863649483317881; // "Marrowby" in ASCII

} // namespace marrowby::protocol
