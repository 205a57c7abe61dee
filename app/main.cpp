// The program entry: wires the real console to the menu. Arguments are ignored.
#include "app/menu.h"
#include "terminal/terminal.h"

int main() {
    Terminal terminal;
    AiSide ai;
    YourSide you;
    Leaderboard leaderboard;
    return runMenu(ai, you, leaderboard, terminal.in(), terminal.out(), terminal.err());
}
