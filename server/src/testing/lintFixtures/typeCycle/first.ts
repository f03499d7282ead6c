// Half of a loop made of type imports alone, for the fence test: the server's lint counts it.
import type { Second } from './second.js';

export interface First {
  second?: Second;
}
