// Contact, steals and the push-back slide: when the players touch, the one without the ball takes it.
#pragma once
#include <cstdint>

#include "machine/graph.h"

enum class PushDirection { Left, Right };

// True when the players stand inside the contact window for the present owner; CheckContact's test.
bool PlayersTouch();
// Tests for contact and hands the ball over; called after each player is drawn.
void CheckContact();
// Moves the loser (or the computer) apart before BallOwner changes to newOwner.
void SeparatePlayers(std::uint8_t newOwner);
// Slides a player 4 pixels a step, up to 10 steps, with rising beeps.
void PushBack(std::int16_t& x, std::int16_t& y, ImageHandle& under, const ImageHandle& mask, const ImageHandle& frame,
              PushDirection direction);
