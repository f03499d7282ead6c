import type { TestControls } from '../../test-mode/controls.js';
import type { HttpPlugin } from './types.js';

/** Sets the `Date` header itself, so test mode can skew the clock the page measures. */
export function dateHeaderPlugin(controls: TestControls | null): HttpPlugin {
  return {
    name: 'date',
    async handle(_req, res, next) {
      res.sendDate = false;
      res.setHeader('Date', new Date(Date.now() + (controls?.faults.clockSkewMs ?? 0)).toUTCString());
      await next();
    },
  };
}
