/** The faults a test can switch on. All are off when the server starts. */
export interface Faults {
  /** Added before every GraphQL answer. */
  latencyMs: number;
  /** The next N GraphQL requests answer HTTP 500 without running. */
  fail500Count: number;
  /** The next N push requests are applied, then the connection is dropped without an answer. */
  dropPushCount: number;
  /** Lifetime of newly issued tokens in seconds (null: one hour). */
  tokenLifetimeSec: number | null;
  /** Added to the time in the `Date` header (never to stored times). */
  clockSkewMs: number;
  /**
   * The stand-in's own "now" (milliseconds since 1970) for school days, lesson records, check-in
   * windows and lateness; null: the real time. It stands still until a test moves it.
   */
  clockMs: number | null;
  /** The connectivity probes drop their connections. */
  probesDown: boolean;
  /** The main port refuses connections; only the control port answers. */
  serverDown: boolean;
  /** GraphQL requests over HTTP lose their connection unanswered while the probes still answer. */
  graphqlDown: boolean;
  /** The fake messaging provider's check refuses the details of a school's own WhatsApp number. */
  whatsAppCheckFails: boolean;
  /** `deleteStudent` answers success false without a message and removes nothing. */
  deleteStudentRefuses: boolean;
  /** `removeStaffMember` answers success false with a message and removes nothing. */
  removeStaffRefuses: boolean;
  /** The question writer answers no sections at all. */
  aiAnswersEmpty: boolean;
  /** The question writer answers only essay questions, whatever type was asked for. */
  aiAnswersEssaysOnly: boolean;
  /** The server goes down (as serverDown) once it has answered this many more saves of a teacher's times. */
  downAfterTeacherTimes: number;
  /** `createLessonNote` and `updateLessonNote` answer an error and save nothing. */
  lessonNoteSavesFail: boolean;
  /** `sendNotification` to this one recipient (a student's or parent's id) answers an error and stores nothing. */
  notificationFailsFor: string | null;
  /** `createEquipmentUnit` of a unit with this label answers an error and stores nothing. */
  equipmentUnitSaveFailsFor: string | null;
  /** `deleteTransportation` answers success false with a message and removes nothing. */
  vehicleDeleteRefuses: boolean;
}

const DEFAULTS: Faults = {
  latencyMs: 0,
  fail500Count: 0,
  dropPushCount: 0,
  tokenLifetimeSec: null,
  clockSkewMs: 0,
  clockMs: null,
  probesDown: false,
  serverDown: false,
  graphqlDown: false,
  whatsAppCheckFails: false,
  deleteStudentRefuses: false,
  removeStaffRefuses: false,
  aiAnswersEmpty: false,
  aiAnswersEssaysOnly: false,
  downAfterTeacherTimes: 0,
  lessonNoteSavesFail: false,
  notificationFailsFor: null,
  equipmentUnitSaveFailsFor: null,
  vehicleDeleteRefuses: false,
};

const LIMITS: Record<keyof Faults, [number, number] | 'boolean' | 'seconds' | 'instant' | 'id'> = {
  latencyMs: [0, 60_000],
  fail500Count: [0, 1000],
  dropPushCount: [0, 1000],
  tokenLifetimeSec: 'seconds',
  clockSkewMs: [-10 * 86_400_000, 10 * 86_400_000],
  clockMs: 'instant',
  probesDown: 'boolean',
  serverDown: 'boolean',
  graphqlDown: 'boolean',
  whatsAppCheckFails: 'boolean',
  deleteStudentRefuses: 'boolean',
  removeStaffRefuses: 'boolean',
  aiAnswersEmpty: 'boolean',
  aiAnswersEssaysOnly: 'boolean',
  downAfterTeacherTimes: [0, 1000],
  lessonNoteSavesFail: 'boolean',
  notificationFailsFor: 'id',
  equipmentUnitSaveFailsFor: 'id',
  vehicleDeleteRefuses: 'boolean',
};

/** The test-mode switchboard. Exists only when the server runs in test mode. */
export class TestControls {
  faults: Faults = { ...DEFAULTS };

  /** Set by the server: stops or resumes listening on the main port. */
  onServerDown: (down: boolean) => Promise<void> = async () => {};

  /**
   * Applies a partial update after checking every value; returns an error text instead of
   * applying anything when one is out of range.
   */
  async update(patch: unknown): Promise<string | null> {
    if (!patch || typeof patch !== 'object' || Array.isArray(patch)) return 'The body must be a JSON object.';
    const next: Faults = { ...this.faults };
    for (const [key, value] of Object.entries(patch)) {
      // An own-key check: "constructor" or "__proto__" must not find Object.prototype's.
      const limit = Object.hasOwn(LIMITS, key) ? LIMITS[key as keyof Faults] : undefined;
      if (!limit) return `Unknown fault "${String(key).slice(0, 40)}".`;
      if (limit === 'boolean') {
        if (typeof value !== 'boolean') return `${key} must be true or false.`;
      } else if (limit === 'seconds') {
        if (value !== null && (!Number.isInteger(value) || (value as number) < 1 || (value as number) > 30 * 86_400)) {
          return `${key} must be null or whole seconds from 1 to 2592000.`;
        }
      } else if (limit === 'id') {
        if (value !== null && (typeof value !== 'string' || !/^[A-Za-z0-9_-]{1,64}$/.test(value))) {
          return `${key} must be null or a record id.`;
        }
      } else if (limit === 'instant') {
        if (value !== null && (!Number.isInteger(value) || (value as number) < 0 || (value as number) > 8.64e15)) {
          return `${key} must be null or whole milliseconds since 1970.`;
        }
      } else if (!Number.isInteger(value) || (value as number) < limit[0] || (value as number) > limit[1]) {
        return `${key} must be a whole number from ${limit[0]} to ${limit[1]}.`;
      }
      (next as unknown as Record<string, unknown>)[key] = value;
    }
    const downChanged = next.serverDown !== this.faults.serverDown;
    this.faults = next;
    if (downChanged) await this.onServerDown(next.serverDown);
    return null;
  }

  /** Turns every fault off again (bringing the main port back if it was down). */
  async reset(): Promise<void> {
    const wasDown = this.faults.serverDown;
    this.faults = { ...DEFAULTS };
    if (wasDown) await this.onServerDown(false);
  }

  /** Counts one answered save of a teacher's times; the last one counted takes the server down. */
  async countTeacherTimesSaved(): Promise<void> {
    if (this.faults.downAfterTeacherTimes <= 0) return;
    this.faults.downAfterTeacherTimes -= 1;
    if (this.faults.downAfterTeacherTimes === 0) await this.update({ serverDown: true });
  }

  /** Takes one from a countdown fault; true when it was still running. */
  take(fault: 'fail500Count' | 'dropPushCount'): boolean {
    if (this.faults[fault] <= 0) return false;
    this.faults[fault] -= 1;
    return true;
  }
}
