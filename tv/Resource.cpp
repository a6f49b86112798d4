// Reading resource files and building their objects.
#include "tv/Resource.h"

#include <fstream>
#include <sstream>

#include "tv/Button.h"
#include "tv/Cluster.h"
#include "tv/FileDialog.h"
#include "tv/InputLine.h"
#include "tv/Menu.h"
#include "tv/StaticText.h"
#include "tv/Window.h"

namespace tv {

std::string TStringList::Get(std::uint16_t key) const {
  auto it = data_.Items.find(key);
  return it == data_.Items.end() ? std::string() : it->second;
}

std::unique_ptr<TResourceFile> TResourceFile::Open(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream ss;
  ss << in.rdbuf();
  auto data = DecodeResources(ss.str());
  if (!data) return nullptr;
  return std::make_unique<TResourceFile>(std::move(*data));
}

namespace {
template <class T>
const T* Find(const ResourceData& d, const std::string& name) {
  auto it = d.Objects.find(name);
  return it == d.Objects.end() ? nullptr : std::get_if<T>(&it->second);
}

void BuildItems(const std::vector<ResMenuItem>& from, TMenu& to) {
  for (const ResMenuItem& i : from) {
    if (i.Type == ResMenuItem::Separator) {
      to.Items.push_back(MenuSeparator());
    } else if (i.Type == ResMenuItem::Sub) {
      TMenu sub;
      BuildItems(i.Items, sub);
      to.Items.push_back(SubMenu(i.Name, i.HelpCtx, std::move(sub)));
    } else {
      to.Items.push_back(MenuItem(i.Name, i.Cmd, i.KeyCode, i.HelpCtx, i.Param));
    }
  }
}
}  // namespace

std::unique_ptr<TStringList> TResourceFile::GetStrings(const std::string& name) const {
  const auto* s = Find<ResStrings>(data_, name);
  return s ? std::make_unique<TStringList>(*s) : nullptr;
}

std::unique_ptr<TMenu> TResourceFile::GetMenu(const std::string& name) const {
  const auto* m = Find<ResMenu>(data_, name);
  if (m == nullptr) return nullptr;
  auto menu = std::make_unique<TMenu>();
  BuildItems(m->Items, *menu);
  return menu;
}

std::unique_ptr<TDialog> TResourceFile::GetDialog(const std::string& name) const {
  const auto* d = Find<ResDialog>(data_, name);
  if (d == nullptr) return nullptr;
  auto dlg = std::make_unique<TDialog>(TRect(0, 0, d->Width, d->Height), d->Title);
  dlg->Options |= ofCentered;
  dlg->HelpCtx = d->HelpCtx;
  std::vector<TView*> made;
  for (const ResControl& c : d->Controls) {
    TRect r(c.X1, c.Y1, c.X2, c.Y2);
    TView* v = nullptr;
    switch (c.Type) {
      case ResControl::Text: v = dlg->Insert(std::make_unique<TStaticText>(r, c.Caption)); break;
      case ResControl::Label: {
        TView* link = c.Flags < made.size() ? made[c.Flags] : nullptr;
        v = dlg->Insert(std::make_unique<TLabel>(r, c.Caption, link));
        break;
      }
      case ResControl::Button:
        v = dlg->Insert(std::make_unique<TButton>(r, c.Caption, c.Value, c.Flags));
        break;
      case ResControl::Input: v = dlg->Insert(std::make_unique<TInputLine>(r, c.Value)); break;
      case ResControl::Radio: v = dlg->Insert(std::make_unique<TRadioButtons>(r, c.Items)); break;
      case ResControl::Check: v = dlg->Insert(std::make_unique<TCheckBoxes>(r, c.Items)); break;
    }
    made.push_back(v);
  }
  dlg->SelectNext(false);
  return dlg;
}

std::unique_ptr<TFileDialog> TResourceFile::GetFileDialog(const std::string& name) const {
  const auto* f = Find<ResFileDialog>(data_, name);
  if (f == nullptr) return nullptr;
  auto d = std::make_unique<TFileDialog>(f->Wildcard, f->Title, f->InputLabel, f->OkLabel,
                                         f->OkCommand);
  d->HelpCtx = f->HelpCtx;
  return d;
}

std::unique_ptr<TChDirDialog> TResourceFile::GetChDirDialog(const std::string& name) const {
  const auto* c = Find<ResChDirDialog>(data_, name);
  if (c == nullptr) return nullptr;
  auto d = std::make_unique<TChDirDialog>(c->Title);
  d->HelpCtx = c->HelpCtx;
  return d;
}

}  // namespace tv
