/*
 * Passes reads and writes by key on to the store of a world. The store is looked up once, in Of,
 * and kept as a bare pointer, so a Prefs should be used at once rather than held while stores come
 * and go.
 */
#include "engine/store/prefs.h"

#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace dovo {

Prefs Prefs::Of(const World& world) { return Prefs(Store::Find(world)); }

Store* Prefs::Open(std::string_view key, bool write) const {
    // Only writes log, since a read without a store still has its default to return.
    if (!store_ && write)
        LogError("store: no progress store is open; \"" + std::string(key) + "\" is not written");
    return store_;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    Store* s = Open(key, false);
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}
void Prefs::SetInt(std::string_view key, int value) const {
    if (Store* s = Open(key, true)) s->SetInt(key, value);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    Store* s = Open(key, false);
    return s ? s->GetString(key, defaultValue) : std::string(defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) const {
    if (Store* s = Open(key, true)) s->SetString(key, value);
}
bool Prefs::HasKey(std::string_view key) const {
    Store* s = Open(key, false);
    return s && s->HasKey(key);
}
void Prefs::Flush() const {
    if (store_) store_->Flush();
}

}  // namespace dovo
