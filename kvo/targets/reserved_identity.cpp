#include "kvo/targets/reserved_identity.h"

#include <limits>
#include <map>
#include <set>

namespace {

constexpr int32_t kLastReservedIdentity = std::numeric_limits<int32_t>::max();

struct Registry {
    std::set<int32_t> given;
    std::map<std::string, int32_t> by_name;  // upper-cased names
    int32_t next = kFirstReservedIdentity;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

int32_t After(int32_t identity) {
    return identity == kLastReservedIdentity ? kFirstReservedIdentity : identity + 1;
}

// The first identity from `start` on that was not given yet (a run would
// need a billion targets to find none), now given.
int32_t GiveFrom(Registry& r, int32_t start) {
    int32_t identity = start;
    while (r.given.count(identity)) identity = After(identity);
    r.given.insert(identity);
    return identity;
}

std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// FNV-1a: a fixed, well-spread number for a text.
uint32_t NameHash(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

}  // namespace

int32_t TakeReservedIdentity() {
    Registry& r = TheRegistry();
    const int32_t identity = GiveFrom(r, r.next);
    r.next = After(identity);
    return identity;
}

bool IsReservedIdentity(int32_t identity) {
    return identity >= kFirstReservedIdentity;
}

int32_t ReservedIdentityForName(const std::string& name) {
    Registry& r = TheRegistry();
    const std::string key = UpperCase(name);
    if (auto it = r.by_name.find(key); it != r.by_name.end()) return it->second;
    constexpr uint32_t kRange = uint32_t(kLastReservedIdentity - kFirstReservedIdentity) + 1u;
    const auto start = static_cast<int32_t>(kFirstReservedIdentity + NameHash(key) % kRange);
    const int32_t identity = GiveFrom(r, start);
    r.by_name.emplace(key, identity);
    return identity;
}
