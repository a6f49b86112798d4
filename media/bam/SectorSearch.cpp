#include "media/bam/SectorSearch.h"

namespace bam {

int FindFreeSector(const std::function<bool(int)>& isFree, int sectors, int start, int step) {
  if (sectors <= 0) return -1;
  int sector = start >= 0 ? start % sectors : 0;
  for (int visited = 0; visited < sectors; ++visited) {
    if (isFree(sector)) return sector;
    sector = sectors == 18 ? kSuccessor18[static_cast<std::size_t>(sector)]
                           : (sector + step) % sectors;
  }
  return -1;
}

bool AllocateNext(const AllocationRules& rules, std::int16_t& track, std::int16_t& sector) {
  int t = track < 1 ? 1 : track;
  int s = sector;
  for (int tries = 0; tries <= rules.lastTrack + 1 && t <= rules.lastTrack; ++tries) {
    if (rules.freeCount(t) != 0) {
      const int found = FindFreeSector([&](int sec) { return rules.isFree(t, sec); },
                                       rules.sectors(t), s, rules.step(t));
      if (found >= 0) {
        rules.allocate(t, found);
        track = static_cast<std::int16_t>(t);
        sector = static_cast<std::int16_t>(found);
        return true;
      }
    }
    t = rules.nextTrack(t);
    s = 0;
  }
  return false;
}

}  // namespace bam
