#include "cbmfs/bam/SectorSearch.h"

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

}  // namespace bam
