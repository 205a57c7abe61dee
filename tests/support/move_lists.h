// The games the tests type, as fixed move lists, so that the games do not come from the code under
// test: a change to the rules or to the computer's choice shows as a game that goes otherwise (a
// move refused, another ending, moves left over), never as another game found to fit.
// Made by tools/find_games.cpp (its comment says how to make them again); not to be edited by hand.
#pragma once

#include <string>
#include <vector>

using Moves = std::vector<std::string>;

namespace games {

// Against the computer: black's moves, in order.
// Black wipes the computer out, as soon as it can.
inline const Moves kWinByWipeOut = {
    "3 4", "3 2", "3 6", "5 6", "7 4"};
// The computer wipes black out.
inline const Moves kLossByWipeOut = {
    "4 3", "3 4", "2 4", "2 3", "3 2"};
// Black wins on the count; black made the last move.
inline const Moves kWinAfterBlacksLastMove = {
    "5 6", "3 5", "6 3", "5 7", "5 2", "2 5", "7 5", "2 7", "2 6", "2 8", "1 5", "4 3", "7 6", "2 2",
    "2 4", "4 1", "7 1", "8 5", "2 3", "7 4", "4 7", "2 1", "4 2", "1 2", "8 7", "7 3", "6 2", "1 7",
    "7 8", "8 2", "7 7"};
// Black wins on the count; the computer made the last move.
inline const Moves kWinAfterComputersLastMove = {
    "3 4", "4 3", "5 6", "5 2", "2 3", "3 7", "5 1", "3 6", "2 8", "4 2", "2 5", "6 2", "2 4", "2 2",
    "1 5", "7 2", "7 4", "7 5", "8 5", "5 7", "1 7", "2 1", "7 7", "3 2", "7 6", "1 2", "7 8", "2 7",
    "4 8", "8 7", "8 2"};
// The computer wins on the count; black made the last move.
inline const Moves kLossAfterBlacksLastMove = {
    "6 5", "3 7", "4 3", "5 3", "7 2", "6 4", "6 2", "2 3", "3 2", "5 1", "5 7", "2 4", "7 3", "2 6",
    "4 7", "7 5", "8 4", "4 8", "8 2", "7 1", "2 2", "5 2", "7 6", "7 4", "2 5", "7 8", "1 7", "8 7",
    "1 2", "7 7", "2 8"};
// The computer wins on the count; the computer made the last move.
inline const Moves kLossAfterComputersLastMove = {
    "6 5", "3 5", "5 3", "4 7", "6 3", "2 7", "2 6", "1 7", "2 2", "2 8", "3 2", "2 4", "1 4", "3 7",
    "5 6", "5 7", "7 7", "8 8", "5 2", "4 1", "6 1", "2 5", "6 7", "7 2", "8 2", "2 1", "8 5", "7 1",
    "7 6"};
// A draw; the computer made the last move.
inline const Moves kDrawVsComputer = {
    "4 3", "3 4", "6 6", "2 2", "4 2", "6 4", "4 1", "2 6", "6 3", "2 5", "1 1", "2 7", "2 4", "1 8",
    "3 2", "6 5", "6 2", "1 7", "4 7", "1 2", "5 8", "2 8", "8 3", "7 8", "7 6", "7 1", "7 2", "8 7",
    "8 5", "7 7"};
// Black must pass once while the computer can still move.
inline const Moves kBlackPasses = {
    "6 5", "3 3", "3 6", "6 6", "5 3", "4 7", "6 3", "4 1", "2 3", "1 4", "1 2", "5 1", "2 1", "2 2",
    "3 5", "4 8", "2 7", "2 8", "1 7", "5 7", "6 7", "7 8", "7 2", "7 1", "8 3", "8 5", "7 6", "7 7",
    "8 7"};
// The computer must pass once while black can still move.
inline const Moves kComputerPasses = {
    "3 4", "4 3", "2 3", "4 6", "2 5", "6 6", "6 2", "2 2", "3 7", "4 7", "1 1", "5 8", "1 2", "7 2",
    "5 7", "1 4", "4 2", "6 7", "5 2", "8 1", "7 4", "1 7", "2 7", "8 5", "7 5", "2 1", "8 2", "8 7",
    "7 1", "7 7", "7 8"};
// A game to its end: the computer wins on the count.
inline const Moves kAnotherGame = {
    "4 3", "3 4", "5 6", "3 2", "2 5", "2 7", "1 4", "2 4", "6 2", "2 6", "2 2", "6 4", "1 7", "7 5",
    "5 7", "4 2", "2 8", "7 3", "4 8", "4 7", "1 2", "2 3", "8 5", "5 1", "7 2", "7 1", "8 2", "7 7",
    "7 4", "7 8", "8 7"};
// Black wins.
inline const Moves kWonGame = {
    "6 5", "3 3", "5 3", "4 7", "7 3", "2 5", "5 6", "1 6", "2 7", "3 5", "6 7", "2 6", "2 8", "2 4",
    "4 2", "7 5", "5 8", "7 2", "2 2", "5 1", "5 2", "7 7", "2 1", "7 6", "1 7", "8 5", "8 1", "7 4",
    "7 8", "8 7", "7 1"};
// Black's moves after a first move of 3 4, to the game's end.
inline const Moves kAfter34 = {
    "5 6", "4 3", "2 4", "3 6", "5 2", "1 4", "5 1", "2 5", "5 7", "7 4", "3 7", "2 6", "7 5", "2 8",
    "6 7", "7 7", "8 7", "1 7", "7 6", "5 8", "8 5", "1 2", "2 3", "2 1", "4 7", "7 2", "8 2", "7 8",
    "2 2", "7 1"};
// Black's moves after 3 4 and 5 6, to the game's end.
inline const Moves kAfter34And56 = {
    "2 3", "2 2", "1 1", "1 2", "5 3", "3 7", "3 6", "4 2", "2 4", "6 6", "1 5", "6 2", "2 8", "2 1",
    "2 7", "5 7", "5 2", "2 6", "6 7", "7 1", "1 7", "8 3", "8 5", "7 5", "7 6", "8 2", "8 8", "8 7"};

// Two players: black's and white's moves as they are asked for, in order.
// Black wipes white out.
inline const Moves kFirstWipesOut = {
    "6 5", "6 6", "4 3", "5 3", "6 3", "3 5", "2 5", "6 4", "6 7"};
// White wipes black out.
inline const Moves kSecondWipesOut = {
    "6 5", "4 6", "3 6", "6 6", "4 7", "4 8", "3 4", "2 3", "3 5", "6 4", "5 6", "2 6", "2 5", "1 5"};
// Black wins on the count; white passes once on the way.
inline const Moves kFirstWinsOnCount = {
    "3 4", "3 5", "3 6", "2 5", "6 6", "4 3", "1 5", "2 6", "1 6", "6 4", "3 3", "2 7", "3 7", "2 3",
    "1 7", "7 7", "6 5", "1 8", "8 8", "6 7", "2 2", "8 7", "5 3", "1 4", "7 6", "5 2", "7 8", "8 6",
    "8 5", "4 2", "7 5", "8 4", "2 4", "1 3", "6 2", "2 1", "4 1", "5 1", "6 8", "7 2", "2 8", "4 6",
    "3 1", "4 8", "6 3", "7 3", "3 2", "6 1", "5 6", "5 7", "3 8", "4 7", "1 1", "1 2", "7 1", "7 4",
    "5 8", "8 3", "8 2", "8 1"};
// White wins on the count.
inline const Moves kSecondWinsOnCount = {
    "5 6", "6 4", "6 3", "6 2", "7 2", "6 6", "7 4", "8 2", "7 6", "5 3", "6 5", "7 7", "5 2", "8 4",
    "6 1", "7 1", "4 3", "7 5", "6 7", "3 5", "3 3", "4 6", "3 6", "4 1", "8 3", "3 4", "8 8", "5 1",
    "4 2", "5 7", "8 5", "8 1", "2 3", "6 8", "3 7", "8 6", "7 3", "2 2", "5 8", "3 8", "2 4", "1 3",
    "1 1", "4 8", "1 2", "7 8", "1 4", "3 1", "3 2", "1 5", "2 6", "2 1", "1 6", "1 7", "1 8", "4 7",
    "2 8", "2 5", "8 7"};
// A draw.
inline const Moves kTwoPlayerDraw = {
    "6 5", "4 6", "3 3", "4 3", "3 5", "2 2", "4 2", "6 4", "1 1", "4 1", "5 7", "2 3", "2 4", "2 5",
    "7 3", "6 6", "7 7", "6 3", "6 2", "5 3", "2 6", "1 3", "3 6", "8 3", "3 1", "2 1", "5 1", "6 1",
    "8 4", "6 8", "7 1", "3 7", "8 2", "1 5", "7 2", "7 6", "2 7", "1 6", "4 8", "1 7", "7 5", "8 1",
    "4 7", "5 2", "7 4", "8 5", "1 8", "8 7", "1 4", "6 7", "3 4", "5 6", "2 8", "3 2", "3 8", "1 2",
    "7 8", "8 8", "5 8", "8 6"};
// Black must pass once while white can still move.
inline const Moves kFirstPlayerPasses = {
    "3 4", "3 5", "6 6", "6 3", "4 6", "5 6", "7 2", "7 7", "6 4", "3 6", "3 7", "3 3", "7 6", "2 6",
    "8 8", "2 4", "1 4", "2 8", "1 7", "2 5", "4 8", "5 7", "6 7", "8 6", "5 8", "4 3", "8 5", "1 5",
    "1 3", "1 6", "7 5", "1 8", "8 7", "7 8", "6 8", "7 4", "2 2", "6 2", "7 3", "5 3", "5 2", "8 2",
    "6 5", "1 2", "8 4", "1 1", "2 3", "3 8", "2 1", "3 2", "4 2", "7 1", "2 7", "6 1", "5 1", "4 1",
    "4 7", "3 1", "8 3", "8 1"};
// A game to its end.
inline const Moves kTwoPlayerGame = {
    "3 4", "3 3", "5 6", "6 4", "4 3", "6 6", "7 6", "3 2", "7 4", "5 3", "5 2", "3 5", "2 5", "3 6",
    "4 7", "1 5", "2 3", "6 5", "2 1", "5 1", "1 4", "4 2", "3 1", "1 6", "6 3", "2 4", "4 6", "7 7",
    "2 6", "6 2", "7 3", "8 4", "1 7", "4 8", "7 8", "1 3", "8 2", "2 7", "8 5", "7 2", "1 2", "2 2",
    "3 8", "5 7", "6 8", "8 7", "4 1", "8 6", "6 7", "2 8", "3 7", "6 1", "8 1", "7 5", "1 1", "1 8",
    "5 8", "8 3", "8 8", "7 1"};
// Another game to its end.
inline const Moves kAnotherTwoPlayerGame = {
    "3 4", "3 5", "4 6", "3 3", "2 3", "4 7", "3 2", "1 2", "3 6", "4 3", "4 8", "3 1", "4 2", "2 5",
    "6 6", "6 5", "5 6", "5 8", "2 7", "5 2", "5 3", "6 3", "6 8", "5 7", "5 1", "7 6", "2 1", "2 2",
    "2 6", "2 8", "7 7", "7 8", "1 5", "6 4", "3 7", "1 1", "1 3", "1 6", "8 7", "8 6", "7 4", "1 4",
    "6 7", "7 2", "4 1", "7 5", "8 4", "8 8", "6 2", "2 4", "1 8", "6 1", "3 8", "7 1", "8 2", "7 3",
    "8 1", "1 7", "8 3", "8 5"};
// A game to its end, after kWonGame in the same session.
inline const Moves kTwoPlayerGameAfterWon = {
    "4 3", "5 3", "6 4", "3 5", "5 6", "3 3", "5 2", "6 5", "3 4", "6 3", "7 5", "2 5", "2 3", "5 1",
    "6 2", "7 6", "6 6", "7 2", "3 6", "5 7", "8 7", "7 7", "2 2", "8 4", "3 2", "1 3", "1 6", "2 1",
    "4 7", "3 7", "8 1", "8 2", "6 7", "7 4", "5 8", "8 6", "4 2", "7 8", "7 3", "8 3", "6 1", "1 5",
    "3 8", "8 8", "2 6", "3 1", "1 2", "4 8", "8 5", "7 1", "2 7", "2 4", "1 4", "6 8", "4 1", "1 8",
    "4 6", "1 7", "1 1", "2 8"};
// Both players' moves after 3 4 and 3 3, to the game's end.
inline const Moves kTwoPlayersAfter34And33 = {
    "4 3", "3 5", "4 6", "3 7", "5 6", "4 2", "2 2", "5 3", "5 2", "6 4", "3 6", "3 2", "2 6", "1 1",
    "3 1", "1 5", "6 3", "5 7", "7 4", "2 5", "4 1", "7 3", "7 5", "6 1", "1 4", "6 2", "2 4", "8 5",
    "8 4", "7 6", "2 7", "6 5", "8 7", "5 1", "7 1", "6 7", "2 3", "7 2", "8 3", "8 2", "5 8", "1 7",
    "1 2", "2 1", "8 1", "6 8", "7 8", "6 6", "1 6", "7 7", "1 3", "4 8", "2 8", "3 8", "4 7", "8 8",
    "8 6", "1 8"};

}  // namespace games
