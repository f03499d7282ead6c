import { afterEach, describe, expect, it, vi } from 'vitest';
import { scrollIntoViewStart } from './scrollIntoViewStart';

describe('scrollIntoViewStart', () => {
  // Put back only what this file replaces: other files' set-up stubs globals of its own.
  const original = Object.getOwnPropertyDescriptor(globalThis, 'matchMedia');
  afterEach(() => {
    if (original) Object.defineProperty(globalThis, 'matchMedia', original);
    else delete (globalThis as { matchMedia?: unknown }).matchMedia;
  });

  it.each([
    ['glides for a user who asked for nothing', false, 'smooth'],
    ['jumps for a user who asked for less motion', true, 'auto'],
  ])('%s', (_, reduce, behavior) => {
    Object.defineProperty(globalThis, 'matchMedia', {
      configurable: true,
      writable: true,
      value: (query: string) => ({ matches: reduce && query.includes('reduce') }),
    });
    const element = { scrollIntoView: vi.fn() } as unknown as Element;
    scrollIntoViewStart(element);
    expect(element.scrollIntoView).toHaveBeenCalledWith({ behavior, block: 'start' });
  });
});
