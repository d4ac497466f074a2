/*
 * Forwards each call to the process-wide Store, looked up afresh every time, so a store set or
 * cleared between calls takes effect at once.
 */
#include "engine/store/prefs.h"

#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace dovo {
namespace {

// `write` only decides whether a missing store is logged; callers must still check for null.
Store* Open(std::string_view key, bool write) {
    Store* store = Store::Current();
    if (!store && write) LogError("store: no progress store is open; \"" + std::string(key) + "\" is not written");
    return store;
}

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    Store* s = Open(key, false);
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}
void Prefs::SetInt(std::string_view key, int value) {
    if (Store* s = Open(key, true)) s->SetInt(key, value);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    Store* s = Open(key, false);
    return s ? s->GetString(key, defaultValue) : std::string(defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    if (Store* s = Open(key, true)) s->SetString(key, value);
}
bool Prefs::HasKey(std::string_view key) {
    Store* s = Open(key, false);
    return s && s->HasKey(key);
}
// Bypasses Open, so flushing without a store logs nothing. The result of Store::Flush is dropped;
// after a failure the writes stay pending there.
void Prefs::Flush() {
    if (Store* s = Store::Current()) s->Flush();
}

}  // namespace dovo
