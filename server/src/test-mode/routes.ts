import type { IncomingMessage, ServerResponse } from 'node:http';
import { recordGateScan } from '../features/attendance/writes.js';
import { recordPhoneMovement } from '../features/attendance/movements.js';
import { openTestItem } from '../features/control-room/testItem.js';
import { checkCardText } from '../features/idcards/cards.js';
import { recordDutyEvidence } from '../features/attendance/duties.js';
import { recordLessonExcuse, recordPhoneCheckIn, recordRepAnswer } from '../features/attendance/staffAppWrites.js';
import { recordStudentFlag } from '../features/exams/questionReview.js';
import { driveSitting } from '../features/exams/sittingDriver.js';
import { recordSelfQuizAttempt, recordSubmission } from '../features/teaching/index.js';
import { requestParentLink } from '../features/people/parents.js';
import { recordParentSignal } from '../features/grades/parentSignals.js';
import { recordDriverReport } from '../features/transport/driverReports.js';
import { tamperLedger, tamperOf } from '../features/ledger/ledgerTamper.js';
import { markDomain } from '../features/website/index.js';
import { setOptedInPeers, writeTestAlert } from '../features/health/index.js';
import { castVote } from '../features/voting/index.js';
import { castSportsVote } from '../features/sports/index.js';
import type { Services } from '../graphql/context.js';
import type { Storage } from '../storage/db.js';
import { isAllowedOrigin, isLoopbackAddress } from '../transport/origins.js';
import { readJsonBody, sendJson } from '../transport/body.js';
import type { TestControls } from './controls.js';
import { seedRecords } from './seedRecords.js';

export interface TestRouteDeps {
  controls: TestControls;
  storage: Storage;
  /** Wipes the data and seeds the demo school again; answers the demo accounts. */
  reseed: () => Promise<unknown>;
  /** What a control that writes as the server's own operations do announces through. */
  services: Pick<Services, 'storage' | 'bus' | 'emitToSchool' | 'emitToExamRoom'>;
  /** Cuts every socket.io connection, as a network drop would; answers how many were cut. */
  dropSockets: () => number;
}

/**
 * Why a POST to the controls is refused, or null. A web page can send a cross-origin "simple"
 * request (text/plain, no preflight) to a loopback port, so a change must come as JSON, which a
 * page of another origin cannot send without a preflight these routes never grant, and from no
 * page at all or one of the app's own origins.
 */
function refusedPost(req: IncomingMessage): string | null {
  if (
    !String(req.headers['content-type'] ?? '')
      .toLowerCase()
      .startsWith('application/json')
  )
    return 'Send test controls as application/json.';
  const origin = req.headers.origin;
  if (origin !== undefined && !isAllowedOrigin(origin)) return 'Test controls do not answer pages of other origins.';
  return null;
}

/**
 * Serves the /__test routes; returns false for any other path. Callers from outside loopback
 * get 403, and so do changes that are not JSON or come from a page of another origin.
 */
export async function handleTestRoute(
  req: IncomingMessage,
  res: ServerResponse,
  deps: TestRouteDeps,
): Promise<boolean> {
  const url = new URL(req.url ?? '/', 'http://localhost');
  if (!url.pathname.startsWith('/__test/')) return false;
  if (!isLoopbackAddress(req.socket.remoteAddress)) {
    sendJson(res, 403, { error: 'Test controls answer only on loopback.' });
    return true;
  }
  const route = `${req.method} ${url.pathname}`;
  const refused = req.method === 'GET' || req.method === 'HEAD' ? null : refusedPost(req);
  if (refused) {
    sendJson(res, 403, { error: refused });
    return true;
  }
  switch (route) {
    case 'GET /__test/faults':
      sendJson(res, 200, deps.controls.faults);
      return true;
    case 'POST /__test/faults': {
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const problem = await deps.controls.update(body);
      sendJson(res, problem ? 400 : 200, problem ? { error: problem } : deps.controls.faults);
      return true;
    }
    case 'POST /__test/reset': {
      await deps.controls.reset();
      sendJson(res, 200, await deps.reseed());
      return true;
    }
    case 'POST /__test/records': {
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const outcome = seedRecords(deps.storage, body);
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'POST /__test/gate-scan': {
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const outcome = recordGateScan(deps.services, body);
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'POST /__test/card-check': {
      // A scanned ID card's text, looked up as the gate app has it looked up.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const card = checkCardText(deps.storage, body);
      sendJson(res, card ? 200 : 404, card ?? { error: 'No card matches this code.' });
      return true;
    }
    case 'POST /__test/staff-movement': {
      // A movement as the staff phone app records it at the school's geofence.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const outcome = recordPhoneMovement(deps.storage, body);
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'POST /__test/duty-evidence':
    case 'POST /__test/phone-check-in':
    case 'POST /__test/rep-answer':
    case 'POST /__test/lesson-excuse': {
      // What the staff and student phone apps send: a duty's start or end, a check-in from a
      // phone, a class rep's answer, a teacher's excuse for a lesson.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const now = deps.controls.faults.clockMs ?? Date.now();
      const outcome =
        route === 'POST /__test/duty-evidence'
          ? recordDutyEvidence(deps.services, body)
          : route === 'POST /__test/phone-check-in'
            ? recordPhoneCheckIn(deps.services, body, now)
            : route === 'POST /__test/rep-answer'
              ? recordRepAnswer(deps.services, body, now)
              : recordLessonExcuse(deps.services, body, now);
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'POST /__test/question-flag': {
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const outcome = recordStudentFlag(deps.services, body);
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'POST /__test/exam-sitting': {
      // What the students' exam client does to a sitting: start, answer, violate, submit.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const outcome = driveSitting(deps.services, body);
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'POST /__test/assignment-submission': {
      // A student's submission as the student app hands it in.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const outcome = recordSubmission(deps.services, body ?? {}, deps.controls.faults.clockMs ?? Date.now());
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'POST /__test/self-quiz-attempt': {
      // A student's finished self-quiz, as the student app records it.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const outcome = recordSelfQuizAttempt(deps.services, body, deps.controls.faults.clockMs ?? Date.now());
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'POST /__test/ops-item': {
      // A Control Room item of any kind and target, as the server's own check would open it.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const outcome = openTestItem(deps.storage, body, deps.controls.faults.clockMs ?? Date.now());
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'POST /__test/vehicle-report': {
      // A position or a trip as a driver's phone reports it.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const outcome = recordDriverReport(deps.services, body);
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'POST /__test/vote': {
      // A member's ballot, as the school server records it from outside the app.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const outcome = castVote(deps.services, body);
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'POST /__test/sports-vote': {
      // A vote for a house award of a sports meet, as the school's apps and website cast it.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const outcome = castSportsVote(deps.storage, body);
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'POST /__test/parent-signal': {
      // A parent opening or acknowledging what the school sent, as the parent app reports it.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const outcome = recordParentSignal(deps.services, body, deps.controls.faults.clockMs ?? Date.now());
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'POST /__test/website-domain': {
      // What the hosting service reports after trying a school's own domain.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const outcome = markDomain(deps.storage, body);
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'POST /__test/drop-sockets': {
      sendJson(res, 200, { dropped: deps.dropSockets() });
      return true;
    }
    case 'POST /__test/parent-link-request': {
      // A parent's request for a child, as the parent app files it.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const input = (body ?? {}) as { parentId?: unknown; studentId?: unknown; relationship?: unknown };
      if (typeof input.parentId !== 'string' || typeof input.studentId !== 'string') {
        sendJson(res, 400, { error: 'Give parentId and studentId.' });
        return true;
      }
      try {
        const link = requestParentLink(deps.services, {
          parentId: input.parentId,
          studentId: input.studentId,
          relationship: typeof input.relationship === 'string' ? input.relationship : null,
        });
        sendJson(res, 200, link);
      } catch (error) {
        sendJson(res, 400, { error: (error as Error).message });
      }
      return true;
    }
    case 'POST /__test/ledger-tamper': {
      // Damages a school's ledger as direct access to the database could: { schoolId, kind, seq, other?, key? }.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const tamper = tamperOf(body);
      const schoolId = (body as { schoolId?: unknown } | null)?.schoolId;
      if (typeof tamper === 'string' || typeof schoolId !== 'string') {
        sendJson(res, 400, { error: typeof tamper === 'string' ? tamper : 'Give schoolId.' });
        return true;
      }
      try {
        tamperLedger(deps.storage, schoolId, tamper);
        sendJson(res, 200, { done: true });
      } catch (error) {
        sendJson(res, 400, { error: (error as Error).message });
      }
      return true;
    }
    case 'POST /__test/benchmark-peers': {
      // How many peer schools of the school's cohort have opted in to benchmarking: { schoolId, count }.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const outcome = setOptedInPeers(deps.storage, body, deps.controls.faults.clockMs ?? Date.now());
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'POST /__test/school-alert': {
      // An early-warning alert as the daily check keeps it: { schoolId, id?, title, severity, status, … }.
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const outcome = writeTestAlert(deps.storage, body);
      sendJson(res, 'error' in outcome ? 400 : 200, outcome);
      return true;
    }
    case 'GET /__test/outbox': {
      const to = url.searchParams.get('to');
      const rows = deps.storage.db
        .prepare(
          `SELECT to_addr AS "to", subject, body, code, created_ms AS createdMs FROM outbox
           WHERE (? IS NULL OR to_addr = ?) ORDER BY seq`,
        )
        .all(to, to);
      sendJson(res, 200, rows);
      return true;
    }
    default:
      sendJson(res, 404, { error: `No test route ${route}.` });
      return true;
  }
}
