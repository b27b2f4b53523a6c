// The matches heard for the history and for the online game, the same for the window and the page: the
// sides' keys move their own players only while a match is on, and the delay changes between points.
#pragma once
#include "history/history_observer.h"
#include "host/net/online_layer.h"

class OnlineMatchEar final : public MatchListener {
 public:
  explicit OnlineMatchEar(net::OnlineLayer& layer) : layer_(layer) {}
  // A match began: the history hears it, and the layer's keys move each side's own player.
  void MatchStarted() override {
    HistoryListener().MatchStarted();
    layer_.SetMatchOn(true);
  }
  // A tick of the match, for the history.
  void Ticked() override { HistoryListener().Ticked(); }
  // The match ended: the history keeps it, and the keys are as they are again.
  void MatchEnded() override {
    HistoryListener().MatchEnded();
    layer_.SetMatchOn(false);
  }
  // A point is over: the history counts it, and the layer may take up a new delay.
  void ShotResolved() override {
    HistoryListener().ShotResolved();
    layer_.ShotResolved();
  }

 private:
  net::OnlineLayer& layer_;
};
