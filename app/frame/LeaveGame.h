#pragma once
// The buttons that leave the game (more games, rate, the store and info links, a banner) answer
// only a touch that began once their screen had been up for a while: the second tap of a quick
// double tap that switched the screen lands on whatever stands where the first tap's button was.
namespace eng {
class Node;
}

// How long a screen or page has been up before its buttons may leave the game.
constexpr float kLeaveSettle = 0.5f;

// False while the touch being handled began less than kLeaveSettle after the screen `button` stands
// on (its scene, or the page or pop-up over it) was shown; true outside a touch.
bool mayLeaveGame(const eng::Node* button);
