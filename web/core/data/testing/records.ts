/**
 * Records as the page keeps them, for tests: `recordOf('students', { firstName: 'Ada' })` gives a
 * plausible student (the templates the stand-in's factories use too) with a server id and the
 * override. Stores without a template get an id and the overrides alone.
 */
import { RECORD_TEMPLATES } from '@qen/contract/testing';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { randomServerId } from './bridgeDatabase';

let made = 0;

/** A new record of `store` with `overrides` over its defaults and a fresh server id. */
export function recordOf(store: string, overrides: DataRecord = {}): DataRecord & { id: string } {
  made += 1;
  return { id: randomServerId(), ...(RECORD_TEMPLATES[store]?.(made) ?? {}), ...overrides } as DataRecord & {
    id: string;
  };
}
