/** The benchmarks' command-line options. */

/** The number after `name` on the command line, if any. */
export function numberArg(name: string): number | undefined {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : undefined;
}

/** The text after `name` on the command line, if any. */
export function textArg(name: string): string | undefined {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : undefined;
}
