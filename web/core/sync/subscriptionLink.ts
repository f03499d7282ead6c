/** The link that carries subscriptions over graphql-ws; `serverClient.ts` loads it on the first one. */
import { GraphQLWsLink } from '@apollo/client/link/subscriptions';
import { createClient } from 'graphql-ws';
import { graphqlWsUrl } from './serverSettings';

export interface SubscriptionLinkOptions {
  serverUrl: string;
  /** The connection's authorization header, read when the socket (re)connects. */
  authorization: () => string;
  /** The WebSocket class, where the environment has none of its own. */
  webSocketImpl?: unknown;
}

export function subscriptionLink({ serverUrl, authorization, webSocketImpl }: SubscriptionLinkOptions): GraphQLWsLink {
  return new GraphQLWsLink(
    createClient({
      url: graphqlWsUrl(serverUrl),
      connectionParams: () => ({ authorization: authorization() }),
      retryAttempts: 5,
      ...(webSocketImpl ? { webSocketImpl } : {}),
    }),
  );
}
