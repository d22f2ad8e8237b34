// A named list of strings kept as one file in the app's data folder ("list_" + the
// key), written safely through FileUtil0. Used for short lists such as the recently
// used emoji. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class PersistentList {
public:
    // The stored list; empty when it was never saved. A damaged file is logged and
    // read as empty, so the feature starts over instead of failing.
    static std::vector<std::string> ReturnList(std::string_view keyName);
    // Replaces the stored list.
    static void SaveList(std::string_view keyName, const std::vector<std::string>& strings);

    // The file that holds the list: the data folder + "/list_" + keyName.
    static std::string ListPath(std::string_view keyName);
};

} // namespace marrowby
