// What browser tests reach on the page's window: the shell bridge the page
// exposes, and scratch space a test may use inside page.evaluate.
export type PageNative = {
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (e: { payload: unknown }) => void): Promise<() => void>;
  emit(event: string, payload?: unknown): Promise<void>;
};

declare global {
  interface Window {
    qenNative: PageNative;
    qenProgress: unknown[];
    /** The page's requests and bridge calls under way, counted where the test installed the page's clock. */
    qenWorkUnderWay?: number;
    /** What of that work is under way, and for how long, for a test's failure message. */
    qenWorkListed?: string[];
  }
}
