/**
 * CPU time used by a process and its descendants, read from /proc: the benchmarks split a run's
 * time between the page (this process), the shell's host and the stand-in server by the work each
 * did, which times of calls in flight cannot tell once the calls overlap.
 */
import { readdirSync, readFileSync } from 'node:fs';

/** Linux counts these times in ticks of 1/100 s on every platform it runs on here. */
const TICK_MS = 10;

function ownCpuMs(pid: number): number {
  try {
    // The command name (field 2) may hold spaces and parentheses: fields are counted after its ')'.
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return (Number(fields[11]) + Number(fields[12])) * TICK_MS;
  } catch {
    return 0; // the process has ended
  }
}

function childrenOf(pid: number): number[] {
  try {
    return readdirSync(`/proc/${pid}/task`).flatMap((task) =>
      readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').split(' ').filter(Boolean).map(Number),
    );
  } catch {
    return [];
  }
}

/** Milliseconds of CPU (user and system) used so far by `pid` and the processes below it that still run. */
export function processTreeCpuMs(pid: number): number {
  return ownCpuMs(pid) + childrenOf(pid).reduce((sum, child) => sum + processTreeCpuMs(child), 0);
}
