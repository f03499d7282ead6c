/**
 * How long the last sign-in or unlock took, phase by phase, from the press to the role's frame on
 * screen. Written once to the console when the frame with its record has been painted: support
 * reads it from a user's console, and the window benchmark from the shell's console output.
 * Holds no user data.
 */
let started: { kind: string; at: number; last: number; phases: string[] } | null = null;

const now = () => performance.now();

/** The user pressed the button: timing starts over. */
export function startSignInTiming(kind: 'sign-in' | 'unlock'): void {
  const at = now();
  started = { kind, at, last: at, phases: [] };
}

/** The phase that ends now, named as the summary shows it. */
export function signInPhaseDone(name: string): void {
  if (!started) return;
  const at = now();
  started.phases.push(`${name} ${Math.round(at - started.last)} ms`);
  started.last = at;
}

/** Timing abandoned: a refused password, an error. */
export function cancelSignInTiming(): void {
  started = null;
}

/** Runs `work` once the browser has painted what is rendered now (at once where nothing paints). */
function afterNextPaint(work: () => void): void {
  if (typeof requestAnimationFrame !== 'function') return work();
  requestAnimationFrame(() => setTimeout(work, 0));
}

/** The role's frame has its record: writes the summary once the frame is on screen. */
export function finishSignInTiming(): void {
  if (!started) return;
  const { kind, at, last, phases } = started;
  started = null;
  phases.push(`frame's record ${Math.round(now() - last)} ms`);
  afterNextPaint(() => {
    const total = Math.round(now() - at);
    console.info(`[${kind} timing] frame on screen ${total} ms after the press (${phases.join(' · ')})`);
  });
}
