#pragma once

#include <vector>

#include "estimator/panel/statistics_panel.h"

namespace pidemo {

// Tells every refresh to each observer in turn, in the order they were
// added: one panel observed by several (pidemo-batch's series and figure).
class PanelObservers final : public PanelObserver {
 public:
  void Add(PanelObserver* observer) { observers_.push_back(observer); }
  bool Empty() const { return observers_.empty(); }
  void OnRefresh(const PanelRefresh& refresh) override {
    for (PanelObserver* observer : observers_) observer->OnRefresh(refresh);
  }

 private:
  std::vector<PanelObserver*> observers_;
};

}  // namespace pidemo
