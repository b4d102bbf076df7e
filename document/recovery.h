#pragma once
// Crash recovery. While the program runs it holds a lock of its own in the user's state
// directory, and after every step that changed the design it writes the design there too, as a
// design file; a clean end removes both. A run that ended otherwise (killed, crashed, the
// system gone) leaves them, and since its lock is free again the next start finds its design
// and offers it back. Nothing of this happens where the platform has no state directory.

#include <string>
#include <vector>

namespace orvex {

// Takes this run's lock in the state directory.
void StartRecovery();

// The designs left by runs that did not end cleanly, the newest first, as their paths.
std::vector<std::string> AbandonedDesigns();

// Removes a design AbandonedDesigns found, and its run's lock.
void DiscardAbandoned(const std::string &path);

// Called at the end of every event: while the design has changes not in its file, writes it to
// this run's recovery file whenever it changed since it was last written there (a step
// recorded or exchanged, the records or the header different); once it has none, removes that
// file. The writing only replaces the file, which is never seen half written.
void KeepRecovery();

// A clean end: this run's recovery file and lock go.
void EndRecovery();

// Lets this run's lock go and leaves its files, as when the program is killed: a tool ends a
// run so that the next one finds what it left.
void AbandonRecovery();

} // namespace orvex
