#pragma once
// What the local stand-ins of the two courier services answer: the Loggi web
// service confirms a CreateRetailOrder form with an order number, the
// routing integrator confirms an order document posted to its two paths.
// The tests and the CourierStandIn program (run by hand) share them.
#include "tests/support/RecordingHttpServer.h"

namespace CourierStandIn {

// refuse: the order is not confirmed (an error without "order":, or "false").
RecordingHttpServer::Answer loggi(const RecordingHttpServer::Received& request, bool refuse = false);
RecordingHttpServer::Answer integrador(const RecordingHttpServer::Received& request, bool refuse = false);

// The store's messaging gateway: a JSON POST with a bearer token, a key and
// the message; a key it has taken already is answered as a repeat, not again.
// refuse: the gateway is down (503).
RecordingHttpServer::Answer mensagens(const RecordingHttpServer::Received& request, bool refuse = false);

// The request as printed by the program: the form's P_APIKEY value and the
// gateway's bearer token masked.
QString describe(const RecordingHttpServer::Received& request, const RecordingHttpServer::Answer& answer);

} // namespace CourierStandIn
