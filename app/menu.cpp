/*
 * Runs the menu as a loop around one-character choices: play a series of games, show the ranking,
 * or quit. The score lives in `you` and carries from one game to the next, so a series against the
 * computer is offered for the record once, at its end.
 */
#include "app/menu.h"

#include <istream>
#include <ostream>

#include "app/match.h"
#include "dialogue/lines.h"
#include "dialogue/reads.h"
#include "dialogue/texts.h"

namespace {

void menu(std::ostream& out, const char* firstItem) {
    sayLine(out, firstItem);
    sayLine(out, text::MENU_TWO_PLAYERS);
    sayLine(out, text::MENU_RANKING);
    sayLine(out, text::MENU_QUIT);
    lineEnd(out);
    out << text::CHOICE_PROMPT;
}

}  // namespace

int runMenu(AiSide& ai, YourSide& you, Leaderboard& leaderboard, std::istream& in, std::ostream& out,
            std::ostream& err) {
    sayLine(out, text::TITLE);
    lineEnd(out);
    menu(out, text::MENU_PLAY_FIRST);
    for (;;) {
        switch (readChoice(in)) {
            case '1':
                while (playVsComputer(ai, you, in, out)) {
                    out << text::SCORE_BETWEEN_GAMES << you.score();
                    lineEnd(out);
                    lineEnd(out);
                }
                // Shown before recordScore, so the table is still the one without this series.
                leaderboard.showRanking(out);
                leaderboard.recordScore(you, in, out, err);
                break;
            case '2':
                while (playTwoPlayers(ai, you, in, out)) sayLine(out, text::ONE_MORE_GAME);
                leaderboard.showRanking(out);
                break;
            case '3':
                leaderboard.showRanking(out);
                break;
            case '4':
                lineEnd(out);
                sayLine(out, text::GAME_OVER);
                // Two waits, since the line end typed after the 4 already satisfies the first.
                waitForKey(in);
                waitForKey(in);
                return 0;
            default:
                break;
        }
        lineEnd(out);
        menu(out, text::MENU_PLAY_LATER);
    }
}
