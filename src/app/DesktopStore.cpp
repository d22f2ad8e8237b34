/*
 * Keeps bought packs as lines of text in the preferences until they are finished. Confirming the
 * dialog adds a line, unfinished() parses the lines back and finish() takes one out. Both changes
 * read the whole record, alter the list and hand it to write(), which replaces the text and saves.
 */
#include "app/DesktopStore.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "ui/Iris.h"

#include <sstream>
#include <string>

namespace marrowby {

void DesktopStore::buy(std::string_view productId, std::string_view title) {
    // Copied because the buttons act later, when the caller's view may no longer be valid.
    std::string product(productId);
    std::string message(title);
    if (!message.empty()) message += "\n\n";
    message += CONFIRMATION;
    Iris::SetMessageWithoutTitle(message);
    Iris::AddButton("Cancel", [product] { Log::line("TEST PURCHASE CANCELLED: " + product); });
    Iris::AddButton("Buy", [this, product] { confirm(product); });
    Iris::Show();
}

void DesktopStore::confirm(const std::string& productId) {
    Prefs& prefs = Engine::current().prefs();
    const int token = prefs.GetInt(NEXT_TOKEN_KEY, 1);
    std::vector<Purchase> purchases = unfinished();
    // With no counter stored yet the token is desktop-1, and the next purchase gets desktop-2.
    purchases.push_back({"desktop-" + std::to_string(token), productId});
    prefs.SetInt(NEXT_TOKEN_KEY, token + 1);
    // One save: the purchase and the used token become durable together.
    write(purchases);
    Log::line("TEST PURCHASE CONFIRMED: " + purchases.back().token + " " + productId);
}

std::vector<StorePurchases::Purchase> DesktopStore::unfinished() const {
    std::vector<Purchase> purchases;
    std::istringstream lines(Engine::current().prefs().GetString(PENDING_KEY, ""));
    std::string line;
    while (std::getline(lines, line)) {
        // The first space splits the line, so a product id may contain spaces but a token may not;
        // a line without a space, or with nothing on one side of it, is skipped.
        const size_t space = line.find(' ');
        if (space == std::string::npos || space == 0 || space + 1 == line.size()) {
            if (!warned_) Log::line("IGNORING PENDING PURCHASE LINE: " + line);
            warned_ = true;
            continue;
        }
        purchases.push_back({line.substr(0, space), line.substr(space + 1)});
    }
    return purchases;
}

void DesktopStore::finish(const Purchase& purchase) {
    std::vector<Purchase> purchases = unfinished();
    std::erase(purchases, purchase);
    write(purchases);
}

void DesktopStore::write(const std::vector<Purchase>& purchases) {
    std::string text;
    for (const Purchase& p : purchases) text += p.token + ' ' + p.productId + '\n';
    Prefs& prefs = Engine::current().prefs();
    prefs.SetString(PENDING_KEY, text);
    prefs.Save();
}

} // namespace marrowby
