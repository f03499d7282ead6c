/**
 * Staff movements recorded by the phone app and the requests attached to them: labels, the
 * summaries a staff member and a reviewer read, the reason and ask-to-leave forms' rules, and the
 * text of a failed request. Everything here is read from the server; nothing is kept locally.
 */

export type Tone = 'enter' | 'exit' | 'success' | 'warn' | 'default';

interface EventKind {
  own: string;
  admin: string;
  tone: Tone;
  word: string;
}

const EVENT_KINDS: Record<string, EventKind> = {
  ENTERED: { own: 'Entered School', admin: 'Entered', tone: 'enter', word: 'entry' },
  EXITED: { own: 'Exited School', admin: 'Exited', tone: 'exit', word: 'exit' },
  AUTO_SIGN_IN: { own: 'Auto Signed In', admin: 'Auto Signed In', tone: 'success', word: 'sign-in' },
  EARLY_EXIT: { own: 'Early Exit', admin: 'Early Exit', tone: 'warn', word: 'early exit' },
  EXCUSE_RECORDED: { own: 'Excuse Recorded', admin: 'Excuse Recorded', tone: 'default', word: 'excuse' },
};

/** How an event type reads; a type this page does not know is shown by its own name. */
export function movementEvent(eventType: unknown): EventKind {
  const name = typeof eventType === 'string' ? eventType : '';
  return (
    (Object.hasOwn(EVENT_KINDS, name) ? EVENT_KINDS[name] : undefined) ?? {
      own: name,
      admin: name,
      tone: 'default',
      word: 'movement',
    }
  );
}

export const MOVEMENT_REQUEST_STATUS_LABELS: Record<string, string> = {
  PENDING: 'Waiting for approval',
  APPROVED: 'Approved',
  DECLINED: 'Declined',
  CANCELLED: 'Withdrawn',
};

const STATUS_TONES: Record<string, string> = {
  PENDING: 'waiting',
  APPROVED: 'approved',
  DECLINED: 'declined',
  CANCELLED: 'muted',
};

/** The status pill; in a staff member's own lists a PENDING request reads "Waiting". */
export function requestStatusPill(status: unknown, own: boolean): { label: string; tone: string } {
  const key = String(status ?? '');
  if (own && key === 'PENDING') return { label: 'Waiting', tone: 'waiting' };
  return { label: MOVEMENT_REQUEST_STATUS_LABELS[key] ?? key, tone: STATUS_TONES[key] ?? 'muted' };
}

/** en-GB short weekday, day, short month, hour and minute; "—" when empty or unreadable. */
export function movementTime(value: unknown): string {
  if (value === null || value === undefined || value === '') return '—';
  const date = new Date(value as string | number);
  if (Number.isNaN(date.getTime())) return '—';
  return date.toLocaleString('en-GB', {
    weekday: 'short',
    day: 'numeric',
    month: 'short',
    hour: '2-digit',
    minute: '2-digit',
  });
}

/** "150m from school" when the distance is a number, else nothing. */
export function distanceText(distance: unknown): string {
  return typeof distance === 'number' && Number.isFinite(distance) ? `${Math.round(distance)}m from school` : '';
}

export interface MovementRequestLike {
  kind?: string | null;
  status?: string | null;
  leaveAt?: string | null;
  returnBy?: string | null;
  movementEvent?: string | null;
  movementAt?: string | null;
}

const isPlanned = (request: MovementRequestLike) => request.kind === 'PLANNED';

function plannedSummary(request: MovementRequestLike): string {
  const back = request.returnBy ? ` – back ${movementTime(request.returnBy)}` : '';
  return `Leave ${movementTime(request.leaveAt)}${back}`;
}

/** The summary in the staff member's own list of requests. */
export function ownRequestSummary(request: MovementRequestLike): string {
  if (isPlanned(request)) return plannedSummary(request);
  const when = movementTime(request.movementAt ?? request.leaveAt);
  return `Approval for a recorded ${movementEvent(request.movementEvent).word} (${when})`;
}

/** The summary a reviewer reads. */
export function reviewRequestSummary(request: MovementRequestLike): string {
  if (isPlanned(request)) return plannedSummary(request);
  const when = movementTime(request.movementAt ?? request.leaveAt);
  return `Recorded ${movementEvent(request.movementEvent).word}, ${when}`;
}

export const MOVEMENT_REASON_MAX = 1000;

export type ReasonFormState = 'waiting' | 'approved' | 'ask';

/** What the reason form offers for the movement's request: a hint, or the tick box to ask. */
export function reasonFormState(request: { status?: string | null } | null | undefined): ReasonFormState {
  if (request?.status === 'PENDING') return 'waiting';
  if (request?.status === 'APPROVED') return 'approved';
  return 'ask';
}

export const REASON_FORM_HINTS: Record<Exclude<ReasonFormState, 'ask'>, string> = {
  waiting: 'Your approval request is waiting. Saving updates its reason.',
  approved: 'This movement is already approved.',
};

/** The variables of a reason save; approval is asked only through the tick box, which only the 'ask' state offers. */
export function reasonSaveVariables(logId: string, reason: string, ticked: boolean, state: ReasonFormState) {
  return { logId, reason: reason.trim(), requestApproval: ticked && state === 'ask' };
}

export const BACK_BEFORE_LEAVING = "The time you'll be back must be after the time you leave.";

/** Local "YYYY-MM-DDTHH:mm" texts; the return must come strictly after the leaving time. */
export function askToLeaveProblem(leaveAt: string, returnBy: string): string | null {
  if (!leaveAt || !returnBy) return null;
  return new Date(returnBy).getTime() > new Date(leaveAt).getTime() ? null : BACK_BEFORE_LEAVING;
}

export function canSendAskToLeave(form: { leaveAt: string; returnBy: string; reason: string }, sending: boolean) {
  return (
    !sending && Boolean(form.leaveAt) && form.reason.trim() !== '' && !askToLeaveProblem(form.leaveAt, form.returnBy)
  );
}

/** The request's input: local times as ISO texts, no return when none was given. */
export function askToLeaveInput(form: { leaveAt: string; returnBy: string; reason: string }) {
  return {
    leaveAt: new Date(form.leaveAt).toISOString(),
    returnBy: form.returnBy ? new Date(form.returnBy).toISOString() : null,
    reason: form.reason.trim(),
  };
}

/** "Teacher" for either spelling of the type; everyone else is non-teaching staff. */
export const isTeacherStaffType = (staffType: unknown) => staffType === 'Teacher' || staffType === 'TEACHER';

export const NO_CONNECTION = "No connection. Try again when you're online.";

type MessageList = ReadonlyArray<{ message?: unknown } | null | undefined> | null | undefined;

const firstMessage = (list: MessageList): string | undefined => {
  const message = Array.isArray(list) ? list[0]?.message : undefined;
  return typeof message === 'string' && message ? message : undefined;
};

/**
 * The text of a failed request: the result's own errors first, then the first GraphQL error, then
 * a lost connection, then the error's message, else the fallback.
 */
export function movementErrorText(failure: unknown, fallback: string): string {
  if (!failure || typeof failure !== 'object') return fallback;
  const f = failure as { errors?: MessageList; graphQLErrors?: MessageList; networkError?: unknown; message?: unknown };
  const own = firstMessage(f.errors) ?? firstMessage(f.graphQLErrors);
  if (own) return own;
  if (f.networkError) return NO_CONNECTION;
  return typeof f.message === 'string' && f.message ? f.message : fallback;
}
