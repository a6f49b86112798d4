// TGroup: ownership, Z order, focus, event routing and modal loops.
#include "tv/Group.h"

#include <algorithm>

#include "tv/Program.h"

namespace tv {

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
  Options |= ofSelectable;
  EventMask = 0xFFFF;
}

TGroup::~TGroup() {
  Current = nullptr;
  // Front to back, so windows go before the views they stand on.
  while (!subviews_.empty()) {
    std::unique_ptr<TView> v = std::move(subviews_.back());
    subviews_.pop_back();
    v->Owner = nullptr;
    v.reset();
  }
}

int TGroup::IndexOf(const TView* view) const {
  for (std::size_t i = 0; i < subviews_.size(); ++i)
    if (subviews_[i].get() == view) return static_cast<int>(i);
  return -1;
}

void TGroup::InsertView(std::unique_ptr<TView> view, TView* target) {
  if (!view) return;
  TView* p = view.get();
  p->Owner = this;
  int at = target ? IndexOf(target) : -1;
  if (at < 0)
    subviews_.push_back(std::move(view));
  else
    subviews_.insert(subviews_.begin() + at, std::move(view));
  if (p->Options & ofCenterX) p->Origin.X = (Size.X - p->Size.X) / 2;
  if (p->Options & ofCenterY) p->Origin.Y = (Size.Y - p->Size.Y) / 2;
  // Like the classic framework, every selectable view is selected as it is inserted, so a
  // dialog ends up with its last control current; SelectNext(false) then goes to the first.
  if ((p->Options & ofSelectable) && !(p->State & sfDisabled) && (p->State & sfVisible))
    p->Select();
  if (State & sfActive) p->SetState(sfActive, true);
  p->DrawView();
}

std::unique_ptr<TView> TGroup::Remove(TView* view) {
  if (IndexOf(view) < 0) return nullptr;
  if (Current == view) {
    // The frontmost other view takes over: with windows brought to the front when selected,
    // that is the one the user had before (a closed progress window hands back its panel).
    TView* next = FirstThat([view](TView* v) {
      return v != view && (v->Options & ofSelectable) && (v->State & sfVisible) &&
             !(v->State & sfDisabled);
    });
    if (next != nullptr) next->Select();
    if (Current == view) SetCurrent(nullptr, SelectMode::Leave);
  }
  int i = IndexOf(view);  // selecting another view may have changed the Z order
  std::unique_ptr<TView> v = std::move(subviews_[static_cast<std::size_t>(i)]);
  subviews_.erase(subviews_.begin() + i);
  v->State = static_cast<std::uint16_t>(v->State & ~(sfSelected | sfFocused | sfActive));
  v->Owner = nullptr;
  DrawView();
  return v;
}

void TGroup::Destroy(TView* view) { Remove(view).reset(); }

void TGroup::ForEach(const std::function<void(TView*)>& f) {
  std::vector<TView*> snapshot;
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) snapshot.push_back(it->get());
  for (TView* v : snapshot)
    if (IndexOf(v) >= 0) f(v);
}

TView* TGroup::FirstThat(const std::function<bool(TView*)>& f) const {
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
    if (f(it->get())) return it->get();
  return nullptr;
}

void TGroup::SetCurrent(TView* view, SelectMode mode) {
  if (Current == view) return;
  TView* old = Current;
  if (old != nullptr) {
    if (State & sfFocused) old->SetState(sfFocused, false);
    if (mode != SelectMode::Enter) old->SetState(sfSelected, false);
  }
  Current = view;
  if (view != nullptr) {
    view->SetState(sfSelected, true);
    if (State & sfFocused) view->SetState(sfFocused, true);
  }
}

void TGroup::SelectNext(bool backwards) { FocusNext(backwards); }

bool TGroup::FocusNext(bool backwards) {
  int n = static_cast<int>(subviews_.size());
  if (n == 0) return true;
  int i = Current ? IndexOf(Current) : (backwards ? 0 : n - 1);
  for (int k = 0; k < n; ++k) {
    i = (i + (backwards ? n - 1 : 1)) % n;
    TView* v = subviews_[static_cast<std::size_t>(i)].get();
    if ((v->Options & ofSelectable) && (v->State & sfVisible) && !(v->State & sfDisabled)) {
      if (v == Current) return true;
      if (Current != nullptr && !Current->Valid(cmReleasedFocus)) return false;
      v->Select();
      return true;
    }
  }
  return true;
}

void TGroup::PutInFrontOf(TView* view, TView* target) {
  int i = IndexOf(view);
  if (i < 0 || view == target) return;
  std::unique_ptr<TView> v = std::move(subviews_[static_cast<std::size_t>(i)]);
  subviews_.erase(subviews_.begin() + i);
  int at = target ? IndexOf(target) : -1;
  if (at < 0)
    subviews_.push_back(std::move(v));
  else
    subviews_.insert(subviews_.begin() + at + 1, std::move(v));
  DrawView();
}

void TGroup::Draw() {
  for (auto& v : subviews_)
    if (v->State & sfVisible) DrawSubView(v.get());
}

void TGroup::DrawSubView(TView* v) {
  v->Draw();
  if (!(v->State & sfShadow)) return;
  TProgram* app = TProgram::Application;
  if (app == nullptr) return;
  TScreen& scr = app->Screen();
  TRect clip = ClipRect();
  clip.Intersect(TRect({0, 0}, scr.Size()));
  TPoint g = v->MakeGlobal({0, 0});
  TRect right(g.X + v->Size.X, g.Y + ShadowSize.Y, g.X + v->Size.X + ShadowSize.X,
              g.Y + v->Size.Y + ShadowSize.Y);
  TRect bottom(g.X + ShadowSize.X, g.Y + v->Size.Y, g.X + v->Size.X, g.Y + v->Size.Y + 1);
  for (const TRect& r : {right, bottom})
    for (int y = r.A.Y; y < r.B.Y; ++y)
      for (int x = r.A.X; x < r.B.X; ++x)
        if (clip.Contains({x, y})) scr.At(x, y).Attr = ShadowAttr;
}

void TGroup::ChangeBounds(const TRect& bounds) {
  TPoint delta = (bounds.B - bounds.A) - Size;
  Origin = bounds.A;
  Size = bounds.B - bounds.A;
  if (delta.X != 0 || delta.Y != 0) {
    for (auto& v : subviews_) {
      TRect r;
      v->CalcBounds(r, delta);
      v->ChangeBounds(r);
    }
  }
  DrawView();
}

void TGroup::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  auto deliver = [&event, this](TView* v) {
    if (v == nullptr || event.What == evNothing || IndexOf(v) < 0) return;
    if ((v->State & sfDisabled) && (event.What & (positionalEvents | focusedEvents))) return;
    if (!(v->EventMask & event.What)) return;
    v->HandleEvent(event);
  };
  if (event.What & focusedEvents) {
    CurrentPhase = Phase::PreProcess;
    ForEach([&](TView* v) {
      if (v->Options & ofPreProcess) deliver(v);
    });
    CurrentPhase = Phase::Focused;
    deliver(Current);
    CurrentPhase = Phase::PostProcess;
    ForEach([&](TView* v) {
      if (v->Options & ofPostProcess) deliver(v);
    });
    CurrentPhase = Phase::Focused;
  } else if (event.What & positionalEvents) {
    TView* hit = FirstThat([&](TView* v) {
      return (v->State & sfVisible) && v->MouseInView(event.Mouse.Where);
    });
    deliver(hit);
  } else if (event.What != evNothing) {
    ForEach([&](TView* v) { deliver(v); });
  }
}

void TGroup::SetState(std::uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfActive | sfDragging))
    for (auto& v : subviews_) v->SetState(state, enable);
  if ((state & sfFocused) && Current != nullptr) Current->SetState(sfFocused, enable);
}

std::uint16_t TGroup::GetHelpCtx() {
  std::uint16_t h = Current ? Current->GetHelpCtx() : std::uint16_t{hcNoContext};
  return h != hcNoContext ? h : TView::GetHelpCtx();
}

bool TGroup::Valid(std::uint16_t command) {
  if (command == cmReleasedFocus) return Current == nullptr || Current->Valid(command);
  for (auto& v : subviews_)
    if (!v->Valid(command)) return false;
  return true;
}

std::uint16_t TGroup::Execute() {
  TProgram* app = TProgram::Application;
  do {
    EndState = 0;
    do {
      TEvent e;
      GetEvent(e);
      HandleEvent(e);
      if (e.What != evNothing) EventError(e);
    } while (EndState == 0);
  } while (!Valid(EndState) && !(app && app->Backend().Exhausted()));
  return EndState;
}

void TGroup::EndModal(std::uint16_t command) {
  if (State & sfModal)
    EndState = command;
  else
    TView::EndModal(command);
}

std::uint16_t TGroup::ExecView(TView* view) {
  if (view == nullptr || IndexOf(view) < 0) return cmCancel;
  TProgram* app = TProgram::Application;
  TView* saveTop = app ? app->TopModal : nullptr;
  TView* saveCurrent = Current;
  if (app) app->TopModal = view;
  view->SetState(sfModal, true);
  SetCurrent(view, SelectMode::Enter);
  std::uint16_t result = view->Execute();
  view->SetState(sfModal, false);
  if (saveCurrent != nullptr && IndexOf(saveCurrent) >= 0) SetCurrent(saveCurrent, SelectMode::Leave);
  if (app) app->TopModal = saveTop;
  return result;
}

void TGroup::EventError(TEvent& event) {
  if (Owner != nullptr) Owner->EventError(event);
}

}  // namespace tv
