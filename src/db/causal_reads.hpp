#pragma once
// Reads that must see every write the cluster committed before them.
//
// A Galera node applies the other nodes' writes a moment after they commit; a read
// that must see them asks the node to catch up first (wsrep_sync_wait), which costs
// a round of the cluster. By default the node's own setting decides. When the pool
// is opened with Limits::causalOnlyWhenAsked, its connections read without waiting,
// except reads inside a transaction and reads made while a CausalReads scope is
// open on the thread: those wait, statement by statement.
namespace db {

class CausalReads {
public:
    explicit CausalReads(bool wanted);
    ~CausalReads();
    CausalReads(const CausalReads&) = delete;
    CausalReads& operator=(const CausalReads&) = delete;

private:
    bool previous_;
};

// Whether a CausalReads scope asking for them is open on this thread.
bool causalReadsAsked();

}  // namespace db
