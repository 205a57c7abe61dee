// How many columns the user's terminal gives the characters that Unicode leaves to the terminal
// (East Asian Ambiguous: ●, ○, □, ⒈-⒏, every box stroke of the board). The terminal layer pads
// them to two columns when the terminal draws them in one, and leaves them alone when it draws
// them in two, so every square of the board is two columns either way.
#pragma once

enum class AmbiguousWidth {
    Narrow,  // one column: pad (also what is assumed when the terminal cannot be asked)
    Wide,    // two columns, as on the console the game was first written for: no padding
};
