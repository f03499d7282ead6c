import { describe, expect, it } from 'vitest';
import { connectOrigins, serverAddresses } from './serverAddresses';

describe('connectOrigins', () => {
  it.each([
    ['the stand-in', {}, ['http://127.0.0.1:4000', 'ws://127.0.0.1:4000']],
    [
      'a school on https with its own socket server and probes elsewhere',
      {
        REACT_APP_SERVER: 'https://school.example/api',
        REACT_APP_SOCKET_SERVER: 'https://live.school.example:8443',
        REACT_APP_PROBE_URL_1: 'https://probe-a.example/ok?x=1',
        REACT_APP_PROBE_URL_2: 'https://school.example/connectivity/b',
      },
      [
        'https://school.example',
        'wss://school.example',
        'https://live.school.example:8443',
        'wss://live.school.example:8443',
        'https://probe-a.example',
      ],
    ],
    // A misconfigured build reaches nothing rather than something odd.
    [
      'an empty server and a malformed probe',
      { REACT_APP_SERVER: '', REACT_APP_PROBE_URL_1: 'not an address' },
      ['http://127.0.0.1:4000'],
    ],
  ])('lists %s', (_, env, origins) => {
    expect(connectOrigins(serverAddresses(env))).toEqual(origins);
  });
});
