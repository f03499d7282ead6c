// @vitest-environment jsdom
import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { RiskBadge } from './RiskBadge';

afterEach(cleanup);

describe('RiskBadge', () => {
  it.each([
    ['LOW', 'Low risk'],
    ['MEDIUM', 'Medium risk'],
    ['HIGH', 'High risk'],
    [null, ''],
    [undefined, ''],
    ['high', ''],
    ['CRITICAL', ''],
  ])('shows %s as "%s"', (band, text) => {
    const { container } = render(<RiskBadge band={band} />);
    expect(container.textContent).toBe(text);
  });
});
