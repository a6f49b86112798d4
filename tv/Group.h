// TGroup: a view made of views. It owns its subviews, keeps them in Z order (back to front,
// which is also the Tab order), has one current (selected) subview, routes events to them and
// runs modal loops.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tv/View.h"

namespace tv {

enum class SelectMode { Normal, Enter, Leave };

class TGroup : public TView {
 public:
  explicit TGroup(const TRect& bounds);
  ~TGroup() override;

  TView* Current = nullptr;
  std::uint16_t EndState = 0;

  // Takes ownership; the view is drawn in front of the others. Returns the view.
  template <class V>
  V* Insert(std::unique_ptr<V> view) {
    V* p = view.get();
    InsertView(std::unique_ptr<TView>(std::move(view)), nullptr);
    return p;
  }
  // Inserts `view` directly behind `target` (nullptr: in front of all).
  void InsertView(std::unique_ptr<TView> view, TView* target);
  // Gives up ownership of a subview; the caller gets it back.
  std::unique_ptr<TView> Remove(TView* view);
  // Removes and destroys a subview.
  void Destroy(TView* view);

  const std::vector<std::unique_ptr<TView>>& Subviews() const { return subviews_; }
  int IndexOf(const TView* view) const;
  TView* First() const { return subviews_.empty() ? nullptr : subviews_.back().get(); }
  // Calls f for each subview, front to back.
  void ForEach(const std::function<void(TView*)>& f);
  TView* FirstThat(const std::function<bool(TView*)>& f) const;

  void SetCurrent(TView* view, SelectMode mode);
  // Moves the focus to the next (or previous) selectable subview in Tab order.
  void SelectNext(bool backwards);
  bool FocusNext(bool backwards);
  // Moves `view` in front of `target` in Z order (nullptr: in front of all).
  void PutInFrontOf(TView* view, TView* target);

  void Draw() override;
  void ChangeBounds(const TRect& bounds) override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  std::uint16_t GetHelpCtx() override;
  bool Valid(std::uint16_t command) override;
  std::uint16_t Execute() override;
  void EndModal(std::uint16_t command) override;
  // Runs a subview modally. Returns the command that ended it.
  std::uint16_t ExecView(TView* view);
  // Inserts `view`, runs it modally and takes it out again; the caller keeps ownership.
  template <class V>
  std::uint16_t ExecView(std::unique_ptr<V>& view) {
    V* p = view.release();
    InsertView(std::unique_ptr<TView>(p), nullptr);
    std::uint16_t result = ExecView(p);
    Remove(p).release();
    view.reset(p);
    return result;
  }
  virtual void EventError(TEvent& event);

  // Which pass of a focused event is running: the subviews with ofPreProcess, the current
  // view, then those with ofPostProcess.
  enum class Phase { Focused, PreProcess, PostProcess };
  Phase CurrentPhase = Phase::Focused;

 protected:
  // Draws one subview and its shadow.
  void DrawSubView(TView* view);

 private:
  std::vector<std::unique_ptr<TView>> subviews_;  // back to front
};

}  // namespace tv
