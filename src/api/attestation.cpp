// The attestation route: "/api/attestation/". It creates nothing: POST is
// served like any other method that is not GET.
#include "api/route_shapes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void AttestationRoute(W& w, const Req& r) { dispatch(w, r, shapes::ATTESTATION); }

void GetAttestations(W& w, const Req&) { replyAll<Attestation>(w); }

void GetAttestationById(W& w, const Req&, std::int64_t id) { replyCheckedId<Attestation>(w, id, &attestations); }

void UpdateAttestation(W& w, const Req& r) { updateFromBody<Attestation>(w, r, writes::UPDATE_ATTESTATION); }

}  // namespace api
