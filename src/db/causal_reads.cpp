/*
 * Per-thread flag, set while any wanting CausalReads scope is open; each destructor restores its
 * predecessor.
 */
#include "db/causal_reads.hpp"

namespace db {
namespace {
thread_local bool asked = false;
}  // namespace

CausalReads::CausalReads(bool wanted) : previous_(asked) { asked = asked || wanted; }
CausalReads::~CausalReads() { asked = previous_; }

bool causalReadsAsked() { return asked; }

}  // namespace db
