/*
 * Keeps a designer's name and an optional password in the design header at `ph`, and holds in
 * memory whether the open design is locked. Two mixing bytes feed both the keystream over the name
 * and the salt of the password hash, so storing writes name, hash and mixing bytes together.
 * Reading the name undoes the keystream, while checking a password repeats the hash and compares
 * the stored bytes. The lock is separate from the header: it is taken from the in-use flag when a
 * design is opened, and a matching password clears it.
 */
#include "document/designer.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

#include "store/arena.h"
#include "store/records.h"

namespace orvex {

namespace {

constexpr uint32_t kFlag = header::kPasswordFlag;
constexpr uint32_t kHash = header::kPasswordHash;
constexpr uint32_t kMixing = header::kPasswordMixing;
constexpr size_t kHashBytes = 4;
constexpr size_t kMixingBytes = 2;
constexpr uint8_t kInUse = 1;

// Small enough to hash at a click, large enough that trying every four-character password
// takes days rather than minutes.
constexpr unsigned long long kHashOps = 2;
// 8 MiB. Neither cost value is stored with the hash, so changing one makes passwords already
// stored stop matching.
constexpr size_t kHashMemory = 8u << 20;

using Mixing = std::array<uint8_t, kMixingBytes>;

bool locked = false;
std::optional<Password> known;

// sodium_init returns 1 when the library is already initialised, so repeated calls are fine and
// only a negative result is a failure.
bool SodiumReady() { return sodium_init() >= 0; }

Mixing StoredMixing() {
    Mixing m{};
    std::memcpy(m.data(), ph + kMixing, kMixingBytes);
    return m;
}

// The keystream the name is mixed with: a plain hash of the mixing bytes.
std::array<uint8_t, kDesignerNameBytes> NameStream(const Mixing &mixing) {
    static constexpr std::string_view kContext = "orvex designer name";
    std::array<uint8_t, kContext.size() + kMixingBytes> message{};
    std::copy(kContext.begin(), kContext.end(), message.begin());
    std::copy(mixing.begin(), mixing.end(), message.begin() + kContext.size());
    std::array<uint8_t, kDesignerNameBytes> stream{};
    crypto_generichash(stream.data(), stream.size(), message.data(), message.size(), nullptr, 0);
    return stream;
}

// Each character 1 ... 255 is turned within 1 ... 255, so the zero that ends the name stays
// where it is and no mixed character can end it early.
uint8_t Mix(uint8_t c, uint8_t k) {
    if (c == 0)
        return 0;
    // With c = 200 and k = 100: (199 + 100) % 255 + 1 = 45; Unmix gives (44 + 255 - 100) % 255 + 1
    // = 200 again.
    return static_cast<uint8_t>((c - 1 + k) % 255 + 1);
}
uint8_t Unmix(uint8_t c, uint8_t k) {
    if (c == 0)
        return 0;
    // Adding 255 before taking k away keeps the left side of % from going negative, which would
    // give a negative remainder.
    return static_cast<uint8_t>((c - 1 + 255 - k % 255) % 255 + 1);
}

// The stored four bytes of the password's hash under the mixing bytes as salt.
std::optional<std::array<uint8_t, kHashBytes>> HashOf(std::string_view password,
                                                      const Mixing &mixing) {
    if (!SodiumReady())
        return std::nullopt;
    static constexpr std::string_view kSaltBase = "orvex password";
    // Argon2id takes a salt of exactly this size: 14 characters of text and the 2 mixing bytes
    // make 16.
    static_assert(kSaltBase.size() + kMixingBytes == crypto_pwhash_SALTBYTES);
    std::array<uint8_t, crypto_pwhash_SALTBYTES> salt{};
    std::copy(kSaltBase.begin(), kSaltBase.end(), salt.begin());
    std::copy(mixing.begin(), mixing.end(), salt.begin() + kSaltBase.size());
    std::array<uint8_t, crypto_pwhash_BYTES_MIN> full{};
    if (crypto_pwhash(full.data(), full.size(), password.data(), password.size(), salt.data(),
                      kHashOps, kHashMemory, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    std::array<uint8_t, kHashBytes> stored{};
    std::copy_n(full.begin(), kHashBytes, stored.begin());
    sodium_memzero(full.data(), full.size());
    return stored;
}

std::string_view AsText(const Password &p) {
    return {reinterpret_cast<const char *>(p.data()), p.size()};
}

void Forget() {
    // The bytes are wiped first, because reset() alone would leave them in the optional's storage.
    if (known)
        sodium_memzero(known->data(), known->size());
    known.reset();
}

} // namespace

std::string DesignerName() {
    const std::array<uint8_t, kDesignerNameBytes> stream = NameStream(StoredMixing());
    std::string name;
    for (size_t i = 0; i < kDesignerNameMost; ++i) {
        const uint8_t c = Unmix(ph[header::kDesigner + i], stream[i]);
        if (c == 0)
            break;
        name.push_back(static_cast<char>(c));
    }
    return name;
}

bool PasswordInUse() { return ph[kFlag] == kInUse; }

bool StoreDesigner(std::string_view name, PasswordChoice choice, const Password &password) {
    if (!SodiumReady())
        return false;
    // Without this, keeping a password that does not exist would set the in-use flag below.
    if (choice == PasswordChoice::Keep && !PasswordInUse())
        choice = PasswordChoice::None;
    // The work is done on copies, so a failed hash returns before any header byte has changed.
    Mixing mixing = StoredMixing();
    std::array<uint8_t, kHashBytes> hash{};
    std::copy_n(ph + kHash, kHashBytes, hash.begin());
    if (choice != PasswordChoice::Keep) {
        randombytes_buf(mixing.data(), mixing.size());
        hash = {};
    }
    if (choice == PasswordChoice::Set) {
        const std::optional<std::array<uint8_t, kHashBytes>> made =
            HashOf(AsText(password), mixing);
        if (!made)
            return false;
        hash = *made;
    }
    const std::array<uint8_t, kDesignerNameBytes> stream = NameStream(mixing);
    const std::string_view kept = name.substr(0, std::min(name.size(), kDesignerNameMost));
    // Runs over the whole field, so a shorter name also clears the tail of a longer one, and byte
    // 31 stays zero.
    for (size_t i = 0; i < kDesignerNameBytes; ++i) {
        const uint8_t c = i < kept.size() ? static_cast<uint8_t>(kept[i]) : 0;
        ph[header::kDesigner + i] = Mix(c, stream[i]);
    }
    ph[kFlag] = choice == PasswordChoice::None ? 0 : kInUse;
    std::copy(hash.begin(), hash.end(), ph + kHash);
    std::copy(mixing.begin(), mixing.end(), ph + kMixing);
    // A kept password is unchanged, so a remembered one stays valid.
    if (choice != PasswordChoice::Keep) {
        Forget();
        if (choice == PasswordChoice::Set)
            known = password;
    }
    return true;
}

bool PasswordMatches(std::string_view typed) {
    // The length test also guarantees that UnlockDesign's copy fits its four-byte array.
    if (!PasswordInUse() || typed.size() != kPasswordLength)
        return false;
    const std::optional<std::array<uint8_t, kHashBytes>> hash = HashOf(typed, StoredMixing());
    return hash && sodium_memcmp(hash->data(), ph + kHash, kHashBytes) == 0;
}

bool DesignLocked() { return locked; }

void LockIfPassworded() {
    // Drops the password of the design open before; the flag read next must already be the new
    // design's.
    Forget();
    locked = PasswordInUse();
}

bool UnlockDesign(std::string_view typed) {
    if (!PasswordMatches(typed))
        return false;
    Forget();
    Password p{};
    std::copy(typed.begin(), typed.end(), p.begin());
    known = p;
    locked = false;
    return true;
}

void ForgetDesignLock() {
    Forget();
    locked = false;
}

std::optional<Password> KnownPassword() { return PasswordInUse() ? known : std::nullopt; }

} // namespace orvex
