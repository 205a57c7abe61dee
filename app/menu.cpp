#include "app/menu.h"

#include <istream>
#include <ostream>

#include "app/match.h"
#include "app/texts.h"
#include "console/reads.h"

namespace {

void line(std::ostream& out, const char* text) { out << text << '\n' << std::flush; }

void menu(std::ostream& out, const char* firstItem) {
    line(out, firstItem);
    line(out, text::MENU_TWO_PLAYERS);
    line(out, text::MENU_RANKING);
    line(out, text::MENU_QUIT);
    line(out, "");
    out << text::CHOICE_PROMPT << std::flush;
}

}  // namespace

int runMenu(AiSide& ai, YourSide& you, Leaderboard& leaderboard, std::istream& in,
            std::ostream& out) {
    line(out, text::TITLE);
    line(out, "");
    menu(out, text::MENU_PLAY_FIRST);
    for (;;) {
        switch (readChoice(in)) {
            case '1':
                while (playVsComputer(ai, you, in, out)) {
                    out << text::SCORE_BETWEEN_GAMES << you.score();
                    line(out, "");
                    line(out, "");
                }
                leaderboard.showRanking(out);
                leaderboard.recordScore(you, in, out);
                break;
            case '2':
                while (playTwoPlayers(ai, you, in, out)) line(out, text::ONE_MORE_GAME);
                leaderboard.showRanking(out);
                break;
            case '3':
                leaderboard.showRanking(out);
                break;
            case '4':
                line(out, "");
                line(out, text::GAME_OVER);
                waitForKey(in);
                waitForKey(in);
                return 0;
            default:
                break;
        }
        line(out, "");
        menu(out, text::MENU_PLAY_LATER);
    }
}
