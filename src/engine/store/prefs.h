#pragma once
// The six store operations as game code uses them, on the progress store of a world
// (`Prefs::Of(world()).GetInt("Coins")`). Without a store reads give their defaults and writes
// are dropped with a log line, so a component used outside the app (a tool, a test) never
// crashes.
#include <string>
#include <string_view>

namespace dovo {

class Store;
class World;

class Prefs {
public:
    /// The operations on the store of `world` (Store::Find), as it is now.
    static Prefs Of(const World& world);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value) const;
    bool HasKey(std::string_view key) const;
    /// Makes every write so far durable.
    void Flush() const;

private:
    explicit Prefs(Store* store) : store_(store) {}
    Store* Open(std::string_view key, bool write) const;

    Store* store_;
};

}  // namespace dovo
