#pragma once
// Running the command of a pressed element, and the rules that decide which elements are
// shown and which look pressed.
//
// The commands are one table (shell/operate.cpp), a row per command or per range of codes that
// share everything: its kind says what a press leads to, and its handler what it does. A new
// command is a new row, or a handler given to a row of kind NoAction; OperateI itself stays as
// it is.

#include <cstdint>
#include <span>

namespace orvex {

// What a press of a command's element leads to.
enum class CommandKind : uint8_t {
    // Acts at once and keeps the active function; only the interface is redrawn after it.
    Immediate,
    // Chooses a motion way, a depth of click or the plane of regular shapes: the old choice pops
    // up and the new one stays down. Only the interface is redrawn after it.
    ModeChoice,
    // Acts at once (undo, redo) and leaves the state rules to decide what is shown.
    Resetting,
    // Opens an overlay dialog, drawn over the picture at the end of the press; nothing else is
    // redrawn.
    Dialog,
    // Leaves the active function and becomes the active one; its button again switches it off.
    Function,
    // Leaves the active function and opens its submenu with the submenu's first function; its
    // button again closes the submenu.
    Submenu,
    // Leaves the active function and acts; no function and no submenu stays.
    EndsFunction,
    // Has no action of its own: only the active function is left and the state rules run, as
    // for a press on an element without a command (a field, a label, the drawing area).
    NoAction,
};

// One row of the command table.
struct Command {
    int32_t first, last; // the command's code, or the range of codes that share the row
    CommandKind kind;
    // The group button of the submenu that holds the command's button; 0 when it is in none.
    // The button shows only while that submenu is open.
    int32_t submenu;
    // The action, or the choice of a Function or Submenu, given the code pressed; none for
    // NoAction.
    void (*run)(int32_t code);
    // For a Function: what leaving it takes away that it shows only while it is active.
    void (*leave)();
};

// Every command, in the order of the menus.
std::span<const Command> CommandTable();

// Runs command `code` (an element number; 0 runs none) and ends with the interface redrawn
// into both layers and the dynamic layer copied to the window.
void OperateI(int32_t code);

// Finishes whatever is in progress before the design is saved or given up: the active function
// is left as the choice of another leaves it, a chain being entered ends as one step of undo,
// and no function and no submenu stays.
void FinishWork();

// Sets `as` for every element from the mode state, first giving the modes a function needs
// their default choices.
void ApplyStateRules();

// Shows the undo button while an undo is offered and the redo button while a redo is, at once in
// both layers; the other one goes, its place filled with the interface colour.
void ShowUndoRedo();

// After a step was recorded (or an undo state changed) by an event: the undo and redo buttons
// are shown again as above if they no longer match, with a copy to the window requested.
void FollowUndoState();

} // namespace orvex
