// The other half of the loop in first.ts.
import type { First } from './first.js';

export interface Second {
  first?: First;
}
