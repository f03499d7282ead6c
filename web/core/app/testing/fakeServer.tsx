/**
 * A page-side stand-in for the school server in component tests: answers
 * operations by name, fails them on request, and pushes subscription events.
 */
import { ApolloClient, ApolloLink, ApolloProvider, InMemoryCache, Observable, type FetchResult } from '@apollo/client';
import type { ReactNode } from 'react';
import { Provider } from 'react-redux';
import { MemoryRouter } from 'react-router-dom';
import { createAppStore } from '@/core/app/store/store';

export type OperationHandler = (variables: Record<string, unknown>) => unknown;

/** An answer carrying the server's errors beside its data, as a partly refused operation comes back. */
class AnswerWithErrors {
  constructor(
    readonly data: unknown,
    readonly errors: ReadonlyArray<{ message: string }>,
  ) {}
}

/** What a handler returns to answer `data` together with `errors`. */
export const answerWithErrors = (data: unknown, errors: ReadonlyArray<{ message: string }>) =>
  new AnswerWithErrors(data, errors);

export interface FakeServer {
  client: ApolloClient<unknown>;
  /** Answers of queries and mutations by operation name: data, or a thrown error for a failure. */
  handlers: Record<string, OperationHandler>;
  /** Operations received, by name. */
  calls: Array<{ name: string; variables: Record<string, unknown> }>;
  /** Sends an event to every open subscription of that operation. */
  push(operationName: string, data: unknown): void;
  subscriberCount(operationName: string): number;
}

export function createFakeServer(handlers: Record<string, OperationHandler> = {}): FakeServer {
  const subscribers = new Map<string, Set<(result: FetchResult) => void>>();
  const calls: FakeServer['calls'] = [];
  const server: Omit<FakeServer, 'client'> = {
    handlers,
    calls,
    push(name, data) {
      for (const send of subscribers.get(name) ?? []) send({ data: data as Record<string, unknown> });
    },
    subscriberCount: (name) => subscribers.get(name)?.size ?? 0,
  };
  const link = new ApolloLink(
    (operation) =>
      new Observable<FetchResult>((observer) => {
        const name = operation.operationName;
        calls.push({ name, variables: operation.variables });
        const isSubscription = operation.query.definitions.some(
          (d) => d.kind === 'OperationDefinition' && d.operation === 'subscription',
        );
        if (isSubscription) {
          const set = subscribers.get(name) ?? new Set();
          const send = (result: FetchResult) => observer.next(result);
          set.add(send);
          subscribers.set(name, set);
          return () => void set.delete(send);
        }
        const handler = server.handlers[name];
        Promise.resolve()
          .then(() => {
            if (!handler) throw new Error(`No answer for ${name}`);
            return handler(operation.variables);
          })
          .then(
            (data) => {
              if (data instanceof AnswerWithErrors) {
                observer.next({
                  data: data.data as Record<string, unknown>,
                  errors: data.errors as FetchResult['errors'],
                });
              } else observer.next({ data: data as Record<string, unknown> });
              observer.complete();
            },
            (error: unknown) => observer.error(error),
          );
        return undefined;
      }),
  );
  const client = new ApolloClient({ link, cache: new InMemoryCache({ addTypename: false }) });
  return { ...server, client };
}

/** Everything a frame piece needs around it: the client, a fresh store and a router at `path`. */
export function renderTree(
  server: FakeServer,
  path = '/',
  preloaded?: (store: ReturnType<typeof createAppStore>['store']) => void,
) {
  const { store } = createAppStore({
    writer: { put: async () => undefined, bulkPut: async () => undefined, putTeacher: async () => undefined },
    clearDerivedKey: () => undefined,
  });
  preloaded?.(store);
  const wrap = (children: ReactNode, initialPath = path) => (
    <ApolloProvider client={server.client}>
      <Provider store={store}>
        <MemoryRouter initialEntries={[initialPath]}>{children}</MemoryRouter>
      </Provider>
    </ApolloProvider>
  );
  return { store, wrap };
}
