/**
 * How long the last sign-in or unlock took, phase by phase, from the press to the role's frame.
 * Written once to the console when the frame has its record: support reads it from a user's
 * console, and the window benchmark from the shell's console output. Holds no user data.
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

/** The role's frame has its record: writes the summary once. */
export function finishSignInTiming(): void {
  if (!started) return;
  const { kind, at, phases } = started;
  started = null;
  const rest = Math.round(now() - at);
  console.info(`[${kind} timing] frame ${rest} ms after the press (${phases.join(' · ')})`);
}
