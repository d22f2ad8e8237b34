#include "foundation/PersistentList.h"

#include "foundation/FileUtil0.h"
#include "foundation/Message.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace marrowby {

std::string PersistentList::ListPath(std::string_view keyName) {
    std::u8string folder = Engine::current().dataFolder().u8string();
    return std::string(folder.begin(), folder.end()) + "/list_" + std::string(keyName);
}

std::vector<std::string> PersistentList::ReturnList(std::string_view keyName) {
    const std::string path = ListPath(keyName);
    std::optional<std::vector<uint8_t>> bytes = FileUtil0::ReadFileBytes(path);
    if (!bytes) return {};
    try {
        Message m(std::move(*bytes));
        const int n = m.read4Bytes();
        if (n < 0) throw MessageError("negative count");
        std::vector<std::string> list;
        // No reserve(n): the count comes from the file, and a damaged one must end in a
        // MessageError at the first missing string, not in an allocation of its size.
        // NOLINTNEXTLINE(performance-inefficient-vector-operation)
        for (int i = 0; i < n; ++i) list.push_back(m.readString());
        return list;
    } catch (const MessageError& e) {
        Log::line("DAMAGED LIST FILE: " + path + " (" + e.what() + ")");
        return {};
    }
}

void PersistentList::SaveList(std::string_view keyName, const std::vector<std::string>& strings) {
    Message m;
    m.write4Bytes(static_cast<int>(strings.size()));
    for (const std::string& s : strings) m.writeString(s);
    FileUtil0::WriteFileBytes(ListPath(keyName), m.returnBytes());
}

} // namespace marrowby
