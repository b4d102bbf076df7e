#pragma once
// The designer's name and password, kept in the design header. The name is for everyone to
// read; the password, four characters, is asked when a design that has one is opened, and
// until it is given the design can be looked at but not saved, and the designer's dialog stays
// closed.
//
// Neither is kept as typed. The name is mixed with a keystream drawn from the password block's
// two mixing bytes, which anyone can undo: it only keeps the name from reading plainly in the
// file's bytes. The password is kept as four bytes of a salted Argon2id hash, its salt the two
// mixing bytes; a typed password is hashed the same way and compared in constant time. The
// file itself is not encrypted: whoever edits its bytes can take the password away, so the
// password guards the design against being saved over by mistake or by a casual hand, not
// against a determined one.
//
// The password block (7 bytes): the in-use flag (1 = a password is set), the four hash bytes
// (zero while none is set), the two mixing bytes (random, new at every store).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex {

inline constexpr size_t kDesignerNameBytes = 32;
inline constexpr size_t kDesignerNameMost = kDesignerNameBytes - 1;
inline constexpr size_t kPasswordLength = 4;
using Password = std::array<uint8_t, kPasswordLength>;

// The designer's name as it was stored, undone from its mixing; empty for a new design.
std::string DesignerName();

// Whether the design has a password.
bool PasswordInUse();

// What becomes of the password when the designer's name is stored.
enum class PasswordChoice : uint8_t {
    None, // no password
    Keep, // the password as it is stored (none if there is none)
    Set,  // the password given
};

// Stores the designer's name (its first 31 characters) and the password as chosen. The mixing
// bytes are new each time, except when the stored password is kept, whose salt they are. False,
// and the header is left as it was, when the hash cannot be made.
bool StoreDesigner(std::string_view name, PasswordChoice choice, const Password &password = {});

// Whether `typed` is the design's password; false when it has none.
bool PasswordMatches(std::string_view typed);

// ---- the design's lock

// True while the design has a password that was not given since it was opened: it cannot be
// saved and its designer dialog does not open.
bool DesignLocked();

// A design was opened: it is locked when it has a password.
void LockIfPassworded();

// The password typed when the design was opened: unlocks the design when it is the right one
// and answers whether it was.
bool UnlockDesign(std::string_view typed);

// A new design, or the start of the program: no lock and no known password.
void ForgetDesignLock();

// The password as given in this session (set in the designer dialog, or typed to unlock the
// design); nothing when the design has none or it was not given.
std::optional<Password> KnownPassword();

} // namespace orvex
