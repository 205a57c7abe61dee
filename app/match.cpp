#include "app/match.h"

#include <cstdint>
#include <istream>
#include <ostream>

#include "ai/choose_move.h"
#include "dialogue/lines.h"
#include "dialogue/reads.h"
#include "dialogue/screen.h"
#include "dialogue/texts.h"
#include "display/show_board.h"

namespace {

// What sets the two kinds of match apart.
struct MatchKind {
    bool vsComputer;
    const char* whiteWinsOnCount;
    const char* blackWinsOnCount;
    const char* draw;
    const char* blackWipesOut;
    const char* whiteWipesOut;
};

constexpr MatchKind kVsComputer = {true, text::LOSS_ON_COUNT, text::WIN_ON_COUNT,
                                   text::DRAW_VS_COMPUTER, text::WIN_BY_WIPE_OUT,
                                   text::LOSS_BY_WIPE_OUT};
constexpr MatchKind kTwoPlayers = {false, text::SECOND_PLAYER_WINS, text::FIRST_PLAYER_WINS,
                                   text::DRAW_TWO_PLAYERS, text::FIRST_PLAYER_WINS,
                                   text::SECOND_PLAYER_WINS};

// Prompts until two whole numbers are read; "not a number" drops the line and asks again.
void readTypedMove(std::istream& in, std::ostream& out, const char* prompt, const char* notNumber,
                   std::int32_t& row, std::int32_t& col) {
    while (readMove(in, row, col) == MoveRead::NotNumber) {
        sayLine(out, notNumber);
        lineEnd(out);
        out << prompt;
    }
}

// A typed move: asked again for as long as placeDisc refuses it. Only the first good read
// drops the rest of its line; after a refusal whatever follows the numbers stays for later.
template <typename Mover, typename Other>
void playTypedMove(Mover& mover, Other& other, std::istream& in, std::ostream& out,
                   const char* prompt, const char* notNumber) {
    std::int32_t row = 0;
    std::int32_t col = 0;
    out << prompt;
    readTypedMove(in, out, prompt, notNumber, row, col);
    discardLine(in);
    while (mover.placeDisc(row, col, other, out) == PLACE_REJECTED) {
        lineEnd(out);
        out << prompt;
        readTypedMove(in, out, prompt, notNumber, row, col);
    }
}

void startScreen(const MatchKind& kind, const YourSide& you, std::istream& in, std::ostream& out) {
    clearScreen(out);
    if (kind.vsComputer) {
        for (int i = 0; i < 7; ++i) lineEnd(out);
        out << text::START_SCORE << you.score();
        lineEnd(out);
        lineEnd(out);
    } else {
        for (int i = 0; i < 9; ++i) lineEnd(out);
    }
    out << text::START_PRESS_KEY;
    waitForKey(in);
    waitForKey(in);
}

void whiteTurn(const MatchKind& kind, AiSide& ai, YourSide& you, std::istream& in,
               std::ostream& out) {
    showBoard(BoardCopy::Ai, you, ai, out);
    if (!kind.vsComputer) {
        playTypedMove(ai, you, in, out, text::AI_PROMPT, text::AI_NOT_NUMBER);
        return;
    }
    const Square move = chooseMove(ai);
    out << text::AI_PROMPT << move.row << ' ' << move.col;
    lineEnd(out);
    ai.placeDisc(move.row, move.col, you, out);
}

// Both sides had to pass: the counts decide. The screen is not cleared first.
void finalCount(const MatchKind& kind, AiSide& ai, YourSide& you, std::ostream& out) {
    showBoard(BoardCopy::Ai, you, ai, out);
    if (ai.discCount() > you.discCount()) {
        sayLine(out, kind.whiteWinsOnCount);
        if (kind.vsComputer) you.addScore(-5);
    } else if (ai.discCount() < you.discCount()) {
        sayLine(out, kind.blackWinsOnCount);
        if (kind.vsComputer) you.addScore(5);
    } else {
        sayLine(out, kind.draw);
    }
}

// Plays rounds until the game is decided; the result of a count is printed here, that of a
// wipe-out by the caller.
void playRounds(const MatchKind& kind, AiSide& ai, YourSide& you, std::istream& in,
                std::ostream& out) {
    for (;;) {
        clearScreen(out);
        if (you.turnState() != TURN_MUST_PASS) {
            showBoard(BoardCopy::You, you, ai, out);
            playTypedMove(you, ai, in, out, text::YOUR_PROMPT, text::YOUR_NOT_NUMBER);
        }
        // After a move black's marks are those from before it, so this holds only for a pass.
        if (you.turnState() == TURN_MUST_PASS) sayLine(out, text::YOU_PASS);
        if (you.turnState() == TURN_OPPONENT_WIPED) return;

        you.copyBoardTo(ai);
        ai.scanMoves();
        clearScreen(out);
        if (ai.turnState() != TURN_MUST_PASS) whiteTurn(kind, ai, you, in, out);
        // The pass message again, since the screen was cleared since it was printed.
        if (you.turnState() == TURN_MUST_PASS) sayLine(out, text::YOU_PASS);
        if (ai.turnState() == TURN_OPPONENT_WIPED) return;

        ai.copyBoardTo(you);
        you.scanMoves();
        // White's code still rests on the marks it moved with, so after white's last move
        // one more round passes before this sees both sides stuck.
        if (ai.turnState() == TURN_MUST_PASS && you.turnState() == TURN_MUST_PASS) {
            finalCount(kind, ai, you, out);
            return;
        }
    }
}

bool playGame(const MatchKind& kind, AiSide& ai, YourSide& you, std::istream& in,
              std::ostream& out) {
    ai.reset();
    you.reset();
    startScreen(kind, you, in, out);
    playRounds(kind, ai, you, in, out);
    if (you.turnState() == TURN_OPPONENT_WIPED) {
        sayLine(out, kind.blackWipesOut);
        if (kind.vsComputer) you.addScore(5);
    } else if (ai.turnState() == TURN_OPPONENT_WIPED) {
        sayLine(out, kind.whiteWipesOut);
        if (kind.vsComputer) you.addScore(-2);
    }
    lineEnd(out);
    out << text::PLAY_AGAIN;
    const char answer = readChoice(in);
    return answer == 'Y' || answer == 'y';
}

}  // namespace

bool playVsComputer(AiSide& ai, YourSide& you, std::istream& in, std::ostream& out) {
    return playGame(kVsComputer, ai, you, in, out);
}

bool playTwoPlayers(AiSide& ai, YourSide& you, std::istream& in, std::ostream& out) {
    return playGame(kTwoPlayers, ai, you, in, out);
}
