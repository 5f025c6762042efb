#pragma once
// Counts the program's heap allocations (its operator new), so --stats can say how many a
// frame makes. Sanitizer builds keep their own allocator and count nothing.
namespace jetline {

long long CountedAllocations();

}  // namespace jetline
