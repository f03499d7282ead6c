/**
 * The GraphQL client and its link chain. Every query and mutation passes, in
 * order: type-name stripping, the split to the WebSocket for subscriptions,
 * the saving counter, the error link, reachability, the bearer token and HTTP.
 */
import { ApolloClient, ApolloLink, HttpLink, InMemoryCache, Observable, split, type FetchResult } from '@apollo/client';
import { onError } from '@apollo/client/link/error';
import { removeTypenameFromVariables } from '@apollo/client/link/remove-typename';
import { getMainDefinition } from '@apollo/client/utilities';
import type { DocumentNode } from 'graphql';
import type { ReachabilityTracker } from './reachability';
import { loadedOnUse } from './loadedOnUse';
import { isBackgroundOperation } from './reachability';
import type { SavingCounter } from './savingCounter';
import { graphqlHttpUrl } from './serverSettings';
import type { SessionExpiry } from './sessionExpiry';

export interface ServerClientOptions {
  serverUrl: string;
  reachability: ReachabilityTracker;
  saving: SavingCounter;
  /** Receives the "date" header of every HTTP answer. */
  clock: { record(dateHeader: string | null): void };
  sessionExpiry: SessionExpiry;
  /** Session storage "token", read afresh for every request and connection. */
  getToken: () => string | null;
  fetch?: typeof fetch;
  /** The WebSocket class, where the environment has none of its own. */
  webSocketImpl?: unknown;
}

const operationKind = (query: DocumentNode) => {
  const definition = getMainDefinition(query);
  return definition.kind === 'OperationDefinition' ? definition.operation : undefined;
};

const bearer = (token: string | null) => (token ? `Bearer ${token}` : '');

/** Counts user mutations from start to their end: error, completion or early unsubscribe. */
function savingLink(saving: SavingCounter): ApolloLink {
  return new ApolloLink((operation, forward) => {
    if (operationKind(operation.query) !== 'mutation') return forward(operation);
    const done = saving.beginSaving(operation.operationName, operation.getContext());
    return new Observable<FetchResult>((observer) => {
      const subscription = forward(operation).subscribe({
        next: (result) => observer.next(result),
        error: (error) => {
          done();
          observer.error(error);
        },
        complete: () => {
          done();
          observer.complete();
        },
      });
      return () => {
        done();
        subscription.unsubscribe();
      };
    });
  });
}

const isUnauthenticated = (errors: ReadonlyArray<{ extensions?: Record<string, unknown> }> | undefined) =>
  !!errors?.some((error) => error?.extensions?.code === 'UNAUTHENTICATED');

/** Watches failures; passes every error and result on unchanged. */
function errorLink(reachability: ReachabilityTracker, sessionExpiry: SessionExpiry): ApolloLink {
  return onError(({ graphQLErrors, networkError, operation }) => {
    // No status code: the request never reached the server, unless the page stopped it itself.
    if (
      networkError &&
      networkError.name !== 'AbortError' &&
      typeof (networkError as { statusCode?: unknown }).statusCode !== 'number'
    ) {
      reachability.markPageUnreachable(operation.operationName);
      reachability.requestFailed();
    }
    const bodyErrors = (networkError as { result?: { errors?: [] } } | null)?.result?.errors;
    if (isUnauthenticated(graphQLErrors) || isUnauthenticated(Array.isArray(bodyErrors) ? bodyErrors : undefined)) {
      sessionExpiry.handle();
    }
  });
}

/** Any answer of a user-visible operation proves the server is reachable again. */
function reachabilityLink(reachability: ReachabilityTracker): ApolloLink {
  return new ApolloLink((operation, forward) =>
    forward(operation).map((result) => {
      if (!isBackgroundOperation(operation.operationName) && reachability.getUnreachablePath() !== null) {
        reachability.clearUnreachable();
      }
      return result;
    }),
  );
}

function authLink(getToken: () => string | null): ApolloLink {
  return new ApolloLink((operation, forward) => {
    operation.setContext(({ headers = {} }: { headers?: Record<string, string> }) => ({
      headers: { ...headers, authorization: bearer(getToken()) },
    }));
    return forward(operation);
  });
}

/**
 * A link made on the first operation that reaches it, from a module loaded then: the subscription
 * client is script that no screen needs before the window first shows. A load that fails fails that
 * operation, and the next one tries again.
 */
function linkOnFirstUse(load: () => Promise<ApolloLink>): ApolloLink {
  const link = loadedOnUse(load);
  return new ApolloLink(
    (operation) =>
      new Observable<FetchResult>((observer) => {
        let subscription: { unsubscribe(): void } | null = null;
        let closed = false;
        link.load().then(
          (loaded) => {
            if (closed) return;
            const answers = loaded.request(operation);
            if (answers) subscription = answers.subscribe(observer);
            else observer.complete();
          },
          (error: unknown) => {
            if (!closed) observer.error(error);
          },
        );
        return () => {
          closed = true;
          subscription?.unsubscribe();
        };
      }),
  );
}

/**
 * The school's small state objects carry no id, so a newer answer (the e-mail verified, a set-up
 * step done) is merged into the cached one instead of replacing it with a warning.
 */
const TYPE_POLICIES = {
  School: { fields: { emailVerification: { merge: true }, accountSetup: { merge: true } } },
};

/** Why every request fails in a build made without a server address. */
export const SERVER_NOT_SET = 'REACT_APP_SERVER is not set: this build has no school server to send requests to.';

/** Builds a client; the page uses the single `apolloClient`, tests build their own. */
export function createServerClient(options: ServerClientOptions): ApolloClient<unknown> {
  const baseFetch = options.fetch ?? ((...args: Parameters<typeof fetch>) => fetch(...args));
  const timedFetch: typeof fetch = async (input, init) => {
    // Without a server address "/graphql" would resolve against the page's own host and reach it:
    // the request fails here instead, as one that never reached a server.
    if (!options.serverUrl) throw new TypeError(SERVER_NOT_SET);
    const response = await baseFetch(input, init);
    options.clock.record(response.headers.get('date'));
    return response;
  };
  const httpLink = new HttpLink({ uri: graphqlHttpUrl(options.serverUrl), fetch: timedFetch });
  const wsLink = linkOnFirstUse(() =>
    import('./subscriptionLink').then(({ subscriptionLink }) =>
      subscriptionLink({
        serverUrl: options.serverUrl,
        authorization: () => bearer(options.getToken()),
        webSocketImpl: options.webSocketImpl,
      }),
    ),
  );
  const requestChain = ApolloLink.from([
    savingLink(options.saving),
    errorLink(options.reachability, options.sessionExpiry),
    reachabilityLink(options.reachability),
    authLink(options.getToken),
    httpLink,
  ]);
  const link = ApolloLink.from([
    removeTypenameFromVariables(),
    split(({ query }) => operationKind(query) === 'subscription', wsLink, requestChain),
  ]);
  return new ApolloClient({ link, cache: new InMemoryCache({ typePolicies: TYPE_POLICIES }) });
}
