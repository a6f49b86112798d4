// Binary encoding of resource data.
#include "tv/ResourceData.h"

namespace tv {

namespace {
constexpr char kMagic[] = "KLRES1\n";

class Writer {
 public:
  void U8(unsigned v) { out += static_cast<char>(v & 0xFF); }
  void U16(unsigned v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(unsigned long v) {
    U16(static_cast<unsigned>(v & 0xFFFF));
    U16(static_cast<unsigned>(v >> 16));
  }
  void Str(const std::string& s) {
    U16(static_cast<unsigned>(s.size()));
    out += s;
  }
  std::string out;
};

class Reader {
 public:
  explicit Reader(const std::string& s) : s_(s) {}
  bool ok = true;
  unsigned U8() {
    if (p_ >= s_.size()) {
      ok = false;
      return 0;
    }
    return static_cast<unsigned char>(s_[p_++]);
  }
  std::uint16_t U16() {
    unsigned lo = U8();
    return static_cast<std::uint16_t>(lo | (U8() << 8));
  }
  unsigned long U32() {
    unsigned long lo = U16();
    return lo | (static_cast<unsigned long>(U16()) << 16);
  }
  std::string Str() {
    std::size_t n = U16();
    if (p_ + n > s_.size()) {
      ok = false;
      return {};
    }
    std::string r = s_.substr(p_, n);
    p_ += n;
    return r;
  }
  bool AtEnd() const { return p_ == s_.size(); }

 private:
  const std::string& s_;
  std::size_t p_ = 0;
};

void PutItems(Writer& w, const std::vector<ResMenuItem>& items) {
  w.U16(static_cast<unsigned>(items.size()));
  for (const ResMenuItem& i : items) {
    w.U8(i.Type);
    w.Str(i.Name);
    w.U16(i.Cmd);
    w.U16(i.KeyCode);
    w.U16(i.HelpCtx);
    w.Str(i.Param);
    if (i.Type == ResMenuItem::Sub) PutItems(w, i.Items);
  }
}

bool GetItems(Reader& r, std::vector<ResMenuItem>& items, int depth) {
  if (depth > 16) return false;
  unsigned n = r.U16();
  for (unsigned k = 0; k < n && r.ok; ++k) {
    ResMenuItem i;
    unsigned t = r.U8();
    if (t > 2) return false;
    i.Type = static_cast<ResMenuItem::Kind>(t);
    i.Name = r.Str();
    i.Cmd = r.U16();
    i.KeyCode = r.U16();
    i.HelpCtx = r.U16();
    i.Param = r.Str();
    if (i.Type == ResMenuItem::Sub && !GetItems(r, i.Items, depth + 1)) return false;
    items.push_back(std::move(i));
  }
  return r.ok;
}

unsigned U(std::int16_t v) { return static_cast<std::uint16_t>(v); }
std::int16_t S(std::uint16_t v) { return static_cast<std::int16_t>(v); }
}  // namespace

const char* ResKindName(std::size_t index) {
  static const char* kNames[] = {"strings", "menu", "dialog", "filedialog", "chdirdialog"};
  return index < 5 ? kNames[index] : "?";
}

std::string EncodeResources(const ResourceData& data) {
  Writer w;
  w.out = kMagic;
  w.U32(data.Objects.size());
  for (const auto& [name, obj] : data.Objects) {
    w.U8(static_cast<unsigned>(obj.index()));
    w.Str(name);
    if (auto* s = std::get_if<ResStrings>(&obj)) {
      w.U32(s->Items.size());
      for (const auto& [k, v] : s->Items) {
        w.U16(k);
        w.Str(v);
      }
    } else if (auto* m = std::get_if<ResMenu>(&obj)) {
      PutItems(w, m->Items);
    } else if (auto* d = std::get_if<ResDialog>(&obj)) {
      w.U16(U(d->Width));
      w.U16(U(d->Height));
      w.Str(d->Title);
      w.U16(d->HelpCtx);
      w.U16(static_cast<unsigned>(d->Controls.size()));
      for (const ResControl& c : d->Controls) {
        w.U8(c.Type);
        for (std::int16_t v : {c.X1, c.Y1, c.X2, c.Y2}) w.U16(U(v));
        w.Str(c.Caption);
        w.U16(c.Value);
        w.U8(c.Flags);
        w.U16(static_cast<unsigned>(c.Items.size()));
        for (const std::string& item : c.Items) w.Str(item);
      }
    } else if (auto* f = std::get_if<ResFileDialog>(&obj)) {
      w.Str(f->Title);
      w.Str(f->Wildcard);
      w.Str(f->InputLabel);
      w.Str(f->OkLabel);
      w.U16(f->OkCommand);
      w.U16(f->HelpCtx);
    } else if (auto* c = std::get_if<ResChDirDialog>(&obj)) {
      w.Str(c->Title);
      w.U16(c->HelpCtx);
    }
  }
  return w.out;
}

std::optional<ResourceData> DecodeResources(const std::string& bytes) {
  if (bytes.compare(0, sizeof kMagic - 1, kMagic) != 0) return std::nullopt;
  std::string body = bytes.substr(sizeof kMagic - 1);
  Reader r(body);
  ResourceData data;
  unsigned long count = r.U32();
  for (unsigned long i = 0; i < count && r.ok; ++i) {
    unsigned kind = r.U8();
    std::string name = r.Str();
    switch (kind) {
      case 0: {
        ResStrings s;
        unsigned long n = r.U32();
        for (unsigned long k = 0; k < n && r.ok; ++k) {
          std::uint16_t key = r.U16();
          s.Items[key] = r.Str();
        }
        data.Objects[name] = std::move(s);
        break;
      }
      case 1: {
        ResMenu m;
        if (!GetItems(r, m.Items, 0)) return std::nullopt;
        data.Objects[name] = std::move(m);
        break;
      }
      case 2: {
        ResDialog d;
        d.Width = S(r.U16());
        d.Height = S(r.U16());
        d.Title = r.Str();
        d.HelpCtx = r.U16();
        unsigned n = r.U16();
        for (unsigned k = 0; k < n && r.ok; ++k) {
          ResControl c;
          unsigned t = r.U8();
          if (t > 5) return std::nullopt;
          c.Type = static_cast<ResControl::Kind>(t);
          c.X1 = S(r.U16());
          c.Y1 = S(r.U16());
          c.X2 = S(r.U16());
          c.Y2 = S(r.U16());
          c.Caption = r.Str();
          c.Value = r.U16();
          c.Flags = static_cast<std::uint8_t>(r.U8());
          unsigned items = r.U16();
          for (unsigned j = 0; j < items && r.ok; ++j) c.Items.push_back(r.Str());
          d.Controls.push_back(std::move(c));
        }
        data.Objects[name] = std::move(d);
        break;
      }
      case 3: {
        ResFileDialog f;
        f.Title = r.Str();
        f.Wildcard = r.Str();
        f.InputLabel = r.Str();
        f.OkLabel = r.Str();
        f.OkCommand = r.U16();
        f.HelpCtx = r.U16();
        data.Objects[name] = std::move(f);
        break;
      }
      case 4: {
        ResChDirDialog c;
        c.Title = r.Str();
        c.HelpCtx = r.U16();
        data.Objects[name] = std::move(c);
        break;
      }
      default: return std::nullopt;
    }
  }
  if (!r.ok || !r.AtEnd()) return std::nullopt;
  return data;
}

}  // namespace tv
